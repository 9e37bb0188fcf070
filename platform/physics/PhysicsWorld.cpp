/*
 * Forwards registration, gravity, steps and ray casts to the BulletScene it owns, and offers them
 * to scripts through the current World. Components join when enabled and must leave before they
 * die, because the scene keeps raw pointers to them. Both a step and a ray cast first bring the
 * scene in line with transforms and fields.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletScene.h"

namespace gw {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<BulletScene>(world, *this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.System<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(double seconds) {
    ++steps_;
    scene_->Step(seconds);
}

// The scene ignores a component it does not know, so disabled ones can be passed too, and removal
// clears system_, so a later OnDisable or destructor does nothing.
void PhysicsWorld::OnObjectRemoved(GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) Remove(*rb);
        else if (auto* col = dynamic_cast<Collider*>(c.get())) Remove(*col);
    }
}

void PhysicsWorld::Add(Rigidbody& body) { scene_->AddBody(body); }
void PhysicsWorld::Remove(Rigidbody& body) { scene_->RemoveBody(body); }
void PhysicsWorld::Add(Collider& collider) { scene_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { scene_->RemoveCollider(collider); }

Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::SetGravity(const Vec3& g) { scene_->SetGravity(g); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers, const Rigidbody* ignore) {
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN, and a zero direction must stop here because the
    // next line divides by its length.
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
    // Only the heading of direction counts: (0, -2, 0) with maxDistance 10 ends 10 metres below
    // the origin, not 20.
    const Vec3 to = origin + direction / length * maxDistance;
    // Without this, a collider moved since the last step would be met at its old place.
    scene_->SyncIn();
    const auto r = scene_->CastRay(ToBt(origin), ToBt(to), {ignore, hitTriggers, false});
    if (!r.hit) return false;
    if (hit) {
        hit->point = ToGw(r.point);
        hit->normal = ToGw(r.normal);
        // The fraction is the share of the whole ray: 0.25 with maxDistance 10 gives 2.5 metres.
        hit->distance = static_cast<float>(r.fraction) * maxDistance;
        hit->collider = r.collider ? r.collider->SelfRef<Collider>() : Ref<Collider>();
        Rigidbody* rb = r.collider ? r.collider->attachedRigidbody() : nullptr;
        hit->rigidbody = rb ? rb->SelfRef<Rigidbody>() : Ref<Rigidbody>();
    }
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
    return PhysicsWorld::Of(World::Current()).Raycast(origin, direction, maxDistance, &hit);
}
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) {
    return PhysicsWorld::Of(World::Current()).Raycast(origin, direction, maxDistance);
}
Vec3 Physics::gravity() { return PhysicsWorld::Of(World::Current()).gravity(); }
void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Of(World::Current()).SetGravity(g); }

}  // namespace gw
