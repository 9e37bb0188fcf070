/*
 * Turns the receiver's stick into a controller velocity and a limited turn of the object, once per
 * physics step. A missing receiver counts as a centred stick, and both standing and disabling set
 * the velocity to zero.
 */
#include "platform/packages/character/CharacterWalker.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/CharacterInputReceiver.h"
#include "platform/physics/CharacterController.h"

namespace gw {
namespace {

constexpr float kDeadZone = 0.05f;  // stick length below which it stands

// Degrees from +Z towards +X, so a forward of (1, 0, 0) gives 90. Null gives 0, which leaves the
// stick on the world's axes.
float HeadingOf(const Transform* t) {
    if (!t) return 0;
    const Vec3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// The signed smallest turn from `from` to `to`, in degrees.
float DeltaAngle(float from, float to) {
    // From 350 to 10 this is 20; from 10 to 350 it is 340, which becomes -20.
    float d = Mathf::Repeat360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

void CharacterWalker::FixedUpdate() {
    auto* controller = gameObject().GetComponent<CharacterController>();
    if (!controller) return;
    const auto* receiver = gameObject().GetComponent<CharacterInputReceiver>();
    const Vec2 stick = receiver ? receiver->move : Vec2(0);
    if (glm::length(stick) < kDeadZone) {
        controller->SetVelocity(Vec3(0));
        return;
    }
    // Yaw alone is used, so a camera looking down does not push the walk into the ground.
    const Quat heading = EulerToQuat({0, HeadingOf(cameraTransform.TryGet()), 0});
    const Vec3 direction = heading * Vec3(stick.x, 0, stick.y);
    controller->SetVelocity(direction * walkSpeed);

    const float dt = static_cast<float>(World::kFixedDelta);
    const float yaw = transform().eulerAngles().y;
    const float want = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
    // At 540 degrees per second, a 0.02 s step turns at most 10.8 degrees.
    const float turn = Mathf::Clamp(DeltaAngle(yaw, want), -turnSpeed * dt, turnSpeed * dt);
    transform().SetEulerAngles({0, yaw + turn, 0});
}

void CharacterWalker::OnDisable() {
    if (auto* controller = gameObject().GetComponent<CharacterController>()) controller->SetVelocity(Vec3(0));
}

GW_REGISTER(CharacterWalker) {
    type.Field("walkSpeed", &CharacterWalker::walkSpeed)
        .Field("turnSpeed", &CharacterWalker::turnSpeed)
        .Field("cameraTransform", &CharacterWalker::cameraTransform);
}

}  // namespace gw
