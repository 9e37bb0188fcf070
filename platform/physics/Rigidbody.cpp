/*
 * Registers the body while it is enabled and stores velocities and pushes until the next step. The
 * scene then applies a set velocity first, adds the velocity changes to it and applies the force,
 * and clears all of them, even for a kinematic body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace gw {

Rigidbody::~Rigidbody() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = v;
    velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

// Calls add up, using the mass at the time of the call. With mass 2, a push of 6 adds 3 m/s as
// Impulse and 12 newtons as Acceleration.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    const float perKg = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: force_ += force * mass; break;
        case ForceMode::Impulse: velocityChange_ += force * perKg; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

GW_REGISTER(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace gw
