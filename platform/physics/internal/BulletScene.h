// BulletScene: the physics of one World on Bullet (btDiscreteDynamicsWorld).
//
// Provides:
//   [x] dynamic and kinematic rigid bodies; the solid colliders of a body (on its object
//       and its children) form one compound shape; damping as the engine defines it
//   [x] static colliders (no Rigidbody above them), moved only with their transform
//   [x] box, sphere, capsule and ground-plane shapes, scaled with their objects
//   [x] trigger volumes: enters and leaves per pair of colliders, after each step
//   [x] an upright character capsule (btKinematicCharacterController on a ghost object)
//   [x] ray casts that skip triggers, characters or a given body as asked
//   [x] extensions riding on a body (the raycast vehicle), removed with it
//   [x] sleeping: dynamic bodies at rest sleep as Bullet decides; kinematic bodies and
//       bodies carrying an extension (the driven vehicle) never do; a teleport, a push,
//       a velocity, a setting change, or a static solid moved, made or removed around
//       one wakes it, and so does a moving body touching it (Bullet's islands)
//   [x] only what changed is brought in line before a step (transform change stamps)
// Leaves out: collision callbacks (OnCollisionEnter), physic materials, joints, mesh and
//   heightfield colliders, continuous collision detection, layers.
//
// Internal to platform/physics and the engine packages built on Bullet: never include
// it from a header a script includes.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/BulletShapes.h"
#include "platform/physics/internal/TriggerTracker.h"

class btGhostPairCallback;
class btKinematicCharacterController;

namespace gw {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class World;

/// Something that rides on a body (a raycast vehicle): attached while the extension
/// lives, and detached and dropped before the body leaves the world.
class BodyExtension {
public:
    virtual ~BodyExtension() = default;
    virtual void Attach(btDynamicsWorld& world) = 0;
    virtual void Detach(btDynamicsWorld& world) = 0;
};

class BulletScene {
public:
    struct RayQuery {
        const Rigidbody* ignore = nullptr;  // skip this body and every collider riding on it
        bool hitTriggers = false;
        bool rigidOnly = false;  // only bodies and static solids (no characters)
    };
    struct RayResult {
        bool hit = false;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
        btScalar fraction = 1;
        const btCollisionObject* object = nullptr;
        Collider* collider = nullptr;
    };

    BulletScene(World& world, PhysicsWorld& owner);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    /// One physics step: sync in, simulate, sync out, trigger events.
    void Step(double seconds);
    /// Brings Bullet in line with the components' fields and transforms (done before
    /// every step; ray casts between steps ask for it too).
    void SyncIn();

    RayResult CastRay(const btVector3& from, const btVector3& to, const RayQuery& query) const;
    Vec3 gravity() const { return ToGw(dynamics_->getGravity()); }
    void SetGravity(const Vec3& g);

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    /// The Bullet body of a simulated Rigidbody, or null.
    btRigidBody* BodyOf(const Rigidbody& rb) const;
    BodyExtension* ExtensionOf(const Rigidbody& rb) const;
    /// Attaches `extension` to the body (replacing and detaching any before); null removes.
    void SetExtension(const Rigidbody& rb, std::unique_ptr<BodyExtension> extension);

private:
    enum class Role { None, CompoundPart, BodyTrigger, Static, StaticTrigger, Character };
    struct BodyRec;
    struct ColliderRec;
    struct Side;
    class RayCallback;

    // Before the step.
    void Reconcile(ColliderRec& c);
    Role RoleFor(const ColliderRec& c, const BodyRec* body) const;
    void Setup(ColliderRec& c);
    void SetupOwnObject(ColliderRec& c);
    void SetupCharacter(ColliderRec& c);
    void Teardown(ColliderRec& c);
    void Place(ColliderRec& c);
    void PrepareBody(BodyRec& b);
    void RebuildCompound(BodyRec& b);
    void ApplySettings(BodyRec& b);
    void ApplyMassAndFlags(BodyRec& b);
    void ApplyGravity(BodyRec& b);
    void ApplySleeping(BodyRec& b);
    /// Wakes every sleeping body whose bounds meet `object`'s where it stands now.
    void WakeSleepersAround(const btCollisionObject& object);
    void PushPose(BodyRec& b);
    void ApplyMotion(BodyRec& b);
    void PrepareCharacter(ColliderRec& c, double seconds);
    // After the step.
    void WriteBack(BodyRec& b);
    void FollowUp(ColliderRec& c);
    std::set<TriggerTracker::Pair> FindOverlaps();
    void Probe(const Side& a, const Side& b, std::set<TriggerTracker::Pair>& out);
    void Deliver(const std::vector<TriggerTracker::Change>& changes);
    void Notify(uint64_t self, uint64_t other, bool entered);

    Side SideOf(const btCollisionObject* object) const;
    BodyRec* FindBody(const Rigidbody& rb) const;
    ColliderRec* FindSerial(uint64_t serial) const;
    Pose ObjectPose(const ColliderRec& c) const;
    bool RidesOn(const btCollisionObject* object, const BodyRec* body) const;
    Collider* ColliderOf(const btCollisionObject* object, int part) const;
    void AddBodyToWorld(BodyRec& b);
    void RemoveBodyFromWorld(BodyRec& b);

    World& world_;
    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCollisionShape> emptyShape_;  // for a body with no solid collider

    // In registration order, so that every run adds to Bullet in the same order.
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex_;
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex_;
    std::unordered_map<uint64_t, ColliderRec*> serialIndex_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;  // shapes a compound may still name
    TriggerTracker tracker_;
    uint64_t nextSerial_ = 1;
    std::vector<ColliderRec*> followers_;  // body triggers and characters, in registration order
    bool followersStale_ = true;
    uint64_t layout_ = 0;  // rises when a body joins or leaves (which colliders ride on what)
};

}  // namespace gw
