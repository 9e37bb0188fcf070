#include "platform/packages/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/vehicle/VehicleController.h"

namespace gw {

void ChaseCamera::LateUpdate() {
    VehicleController* vehicle = VehicleController::ActivePlayerVehicle().TryGet();
    if (!vehicle || !vehicle->gameObject().activeInHierarchy()) return;
    const Transform& target = vehicle->transform();
    // Follow the vehicle's heading only, so a tilting truck does not roll the view.
    const Vec3 f = target.forward();
    const float yaw = std::atan2(f.x, f.z);
    const Quat heading = glm::angleAxis(yaw, Vec3(0, 1, 0));
    const Vec3 desired = target.position() + heading * offset;
    const float dt = Time::deltaTime();
    const float t = damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * dt);
    const Vec3 position = glm::mix(transform().position(), desired, t);
    transform().SetPosition(position);
    const Vec3 look = target.position() + lookOffset - position;
    if (glm::dot(look, look) > 1e-6f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

GW_REGISTER(ChaseCamera) {
    type.Field("offset", &ChaseCamera::offset).Field("lookOffset", &ChaseCamera::lookOffset).Field("damping", &ChaseCamera::damping);
}

}  // namespace gw
