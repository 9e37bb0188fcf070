#include "Scenes/scripts/ResetKey.h"

#include <cmath>

#include "platform/packages/vehicle/VehicleController.h"
#include "platform/physics/Rigidbody.h"

namespace groundworks {
namespace {

// The turn about the vertical only: the truck's heading with its tilt taken away.
Quat HeadingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::angleAxis(std::atan2(f.x, f.z), Vec3(0, 1, 0));
}

}  // namespace

void ResetKey::Update() {
    VehicleController* vehicle = VehicleController::ActivePlayerVehicle().TryGet();
    if (!vehicle || !vehicle->IsDriven()) {
        havePlace_ = false;  // a new placement (a stage, a new vehicle) starts afresh
        return;
    }
    Transform& t = vehicle->transform();
    sinceSample_ += Time::deltaTime();
    if (sinceSample_ >= kSampleSeconds && glm::dot(t.up(), Vec3(0, 1, 0)) >= kUpright) {
        place_ = t.position();
        heading_ = HeadingOf(t);
        havePlace_ = true;
        sinceSample_ = 0;
    }
    if (!Controls::Pressed(Action::Reset) || !havePlace_ || AnyActive(blockers)) return;
    t.SetPosition(place_ + Vec3(0, kLift, 0));
    t.SetRotation(heading_);
    Rigidbody& body = vehicle->rigid();
    body.SetVelocity(Vec3(0, 0, 0));
    body.SetAngularVelocity(Vec3(0, 0, 0));
    sinceSample_ = 0;
}


GW_REGISTER(ResetKey) { type.Field("blockers", &ResetKey::blockers); }

}  // namespace groundworks
