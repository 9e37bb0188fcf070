// PhysicsWorld: the physics of one World, stepped once per fixed step (0.02 s) right
// after every script's FixedUpdate. Nothing steps while the time scale is 0, because the
// World then runs no fixed steps. Scripts reach it through Physics (Physics.h).
//
// Each step: bodies and colliders are brought in line with their transforms and fields,
// the simulation advances, dynamic bodies and characters write their poses back, and the
// trigger volumes deliver the enters and leaves that the step produced.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace gw {

class BulletScene;
class Collider;
class Rigidbody;

/// What a ray met. Read it at once: it is not kept up to date.
struct RaycastHit {
    Vec3 point{0, 0, 0};   // where the ray met the surface, world metres
    Vec3 normal{0, 1, 0};  // the surface's outward normal there
    float distance = 0;    // from the ray's origin, metres
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider moves with; empty for static ones
};

class PhysicsWorld : public WorldSystem {
public:
    static constexpr float kDefaultGravity = -9.81f;  // metres per second squared, along y

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// The physics of `world`, made on first use.
    static PhysicsWorld& Of(World& world);

    /// Casts a ray of `maxDistance` metres; triggers are passed through unless asked for,
    /// and so is every collider moving with `ignore`. True when something was hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
                 bool hitTriggers = false, const Rigidbody* ignore = nullptr);
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    /// Physics steps run so far.
    int64_t stepCount() const { return steps_; }

    void FixedStep(double seconds) override;
    void OnObjectRemoved(GameObject& object) override;

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    /// The Bullet side, for engine packages built on it (the vehicle); scripts never need it.
    BulletScene& scene() { return *scene_; }

private:
    std::unique_ptr<BulletScene> scene_;
    int64_t steps_ = 0;
};

}  // namespace gw
