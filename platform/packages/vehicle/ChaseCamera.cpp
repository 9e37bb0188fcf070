/*
 * Places the camera around the active player vehicle in one of three views. LateUpdate picks the
 * view and each view sets the position before calling LookAt, which aims from wherever the camera
 * then stands. Chase eases towards its place, while Cab and Orbit set theirs at once.
 */
#include "platform/packages/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/vehicle/VehicleController.h"

namespace gw {

void ChaseCamera::LateUpdate() {
    // Orbit wraps round to Chase: (2 + 1) % 3 is 0. Being ahead of the vehicle check, the key
    // works even while there is nothing to follow.
    if (Controls::Pressed(Action::Camera)) view = static_cast<DrivingView>((static_cast<int>(view) + 1) % 3);
    VehicleController* vehicle = VehicleController::ActivePlayerVehicle().TryGet();
    if (!vehicle || !vehicle->gameObject().activeInHierarchy()) return;
    const Transform& target = vehicle->transform();
    // Follow the vehicle's heading only, so a tilting truck does not roll the view.
    const Vec3 f = target.forward();
    // Radians here, as angleAxis takes them; a vehicle facing +X gives half pi.
    const float yaw = std::atan2(f.x, f.z);
    const Quat heading = glm::angleAxis(yaw, Vec3(0, 1, 0));
    switch (view) {
        case DrivingView::Chase: Chase(target, heading); break;
        case DrivingView::Cab: Cab(target, heading); break;
        case DrivingView::Orbit: Orbit(target); break;
    }
}

void ChaseCamera::Chase(const Transform& target, const Quat& heading) {
    const Vec3 desired = target.position() + heading * offset;
    const float dt = Time::deltaTime();
    // The share of the gap closed this frame. Damping 6 at 1/60 s gives 1 - exp(-0.1), about
    // 0.095. Unlike VirtualCamera's damping, a larger value here catches up faster.
    const float t = damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * dt);
    transform().SetPosition(glm::mix(transform().position(), desired, t));
    LookAt(target.position() + lookOffset);
}

void ChaseCamera::Cab(const Transform& target, const Quat& heading) {
    const Vec3 eyes = target.position() + heading * cabOffset;
    transform().SetPosition(eyes);
    // A point one metre ahead and 0.15 below the eyes tips the view down by about 8.5 degrees.
    LookAt(eyes + heading * Vec3(0, -0.15f, 1));
}

// Real time: the player turns the view while an ad or a pause holds the game still too.
void ChaseCamera::Orbit(const Transform& target) {
    const float dt = Time::unscaledDeltaTime();
    // The stick gives a rate and is scaled by time; OrbitX is already degrees, so scaling it would
    // make drags depend on the frame rate.
    orbitYaw_ += Input::GetAxis("LookX") * kStickDegreesPerSecond * dt + Input::GetAxis("OrbitX");
    // The upper limit keeps the view away from straight down, where LookAt's fixed up vector would
    // run along the line of sight.
    orbitPitch_ = Mathf::Clamp(orbitPitch_ - Input::GetAxis("LookY") * kStickDegreesPerSecond * dt - Input::GetAxis("OrbitY"), 5.0f, 75.0f);
    const Quat turn = glm::angleAxis(glm::radians(orbitYaw_), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(orbitPitch_), Vec3(1, 0, 0));
    const Vec3 centre = target.position() + lookOffset;
    // Pitch is applied before yaw. At yaw 0, pitch 25 and distance 12, the camera sits about 5.1
    // above the centre and 10.9 behind it on the world's Z axis, whichever way the vehicle faces.
    transform().SetPosition(centre + turn * Vec3(0, 0, -orbitDistance));
    LookAt(centre);
}

void ChaseCamera::LookAt(const Vec3& point) {
    const Vec3 look = point - transform().position();
    // This is a squared length, so points nearer than a millimetre leave the rotation as it was.
    if (glm::dot(look, look) > 1e-6f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

GW_REGISTER(ChaseCamera) {
    type.Field("offset", &ChaseCamera::offset)
        .Field("lookOffset", &ChaseCamera::lookOffset)
        .Field("damping", &ChaseCamera::damping)
        .Field("cabOffset", &ChaseCamera::cabOffset)
        .Field("orbitDistance", &ChaseCamera::orbitDistance);
}

}  // namespace gw
