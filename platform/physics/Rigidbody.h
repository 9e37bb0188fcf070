// Rigidbody: puts an object under physics. A dynamic body falls, collides and is pushed
// by forces, and writes its pose back to the transform after every physics step. A
// kinematic body is moved only by its transform and ignores forces and gravity.
// Setting the transform of a dynamic body teleports it (its velocity is kept).
//
// The fields may be changed at any time; the physics picks them up before its next step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the coming step
    Acceleration,    // metres per second squared, over the coming step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
    GW_TYPE(Rigidbody)
public:
    float mass = 1.0f;           // kilograms
    float drag = 0.0f;           // linear damping, per second: speed *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;   // the same for turning
    bool useGravity = true;
    bool isKinematic = false;    // moved only by its transform

    ~Rigidbody() override;

    /// Velocity in metres per second, as of the last physics step or the last SetVelocity.
    Vec3 velocity() const { return velocity_; }
    /// Sets the velocity; it takes effect at the next physics step (ignored while kinematic).
    void SetVelocity(const Vec3& v);
    /// Angular velocity in radians per second about the world axes.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& w);
    /// Pushes the body at its centre; forces act over the next physics step only.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// True while the physics simulates this body (its object active, it enabled).
    bool IsSimulated() const { return system_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletScene;
    PhysicsWorld* system_ = nullptr;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    Vec3 force_{0, 0, 0};         // newtons for the next step
    Vec3 velocityChange_{0, 0, 0};  // metres per second for the next step
};

}  // namespace gw
