#include "platform/physics/internal/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gw {
namespace {

// What each kind of object meets in the broadphase. Static things never pair with each
// other; everything else pairs so that trigger volumes see bodies, kinematic ones and
// characters alike.
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kCharacter = btBroadphaseProxy::CharacterFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kDynamic | kTrigger | kCharacter;
constexpr int kKinematicMask = kDynamic | kTrigger | kCharacter;
constexpr int kCharacterMask = kDynamic | kStatic | kKinematic | kTrigger;

// btCollisionObject user index: which record its user pointer names.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

constexpr float kMinMass = 0.001f;  // kilograms; a dynamic body needs some

// A dynamic body slower than this for Bullet's deactivation time (2 s) goes to sleep:
// metres and radians per second, low enough that only a body truly at rest sleeps.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

/// Bullet damps by v *= (1 - d)^dt; the engine's drag is v *= 1 / (1 + drag * dt) per
/// step. Bullet also clamps d to [0, 1], so drags such as 5 or 15 cannot be passed as they are.
btScalar BulletDamping(float drag) {
    if (drag <= 0) return 0;
    const double dt = World::kFixedDelta;
    const double perStep = 1.0 / (1.0 + drag * dt);
    return static_cast<btScalar>(1.0 - std::pow(perStep, 1.0 / dt));
}

btVector3 BoxInertia(float mass) { return btVector3(1, 1, 1) * (mass / 6.0f); }

// Collects whether two shapes touch or overlap.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

}  // namespace

struct BulletScene::BodyRec {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> parts;  // the compound's children, in order
    bool partsDirty = true;
    bool inWorld = false;
    struct Applied {
        bool valid = false;
        bool kinematic = false;
        bool gravity = true;
        float mass = 0, drag = 0, angularDrag = 0;
    } applied;
    Pose synced;  // the transform's pose as the physics last saw or wrote it
    bool posed = false;
    uint64_t syncedStamp = 0;  // the transform's change stamp when `synced` was taken
    bool awake = true;         // awake going into the step: its pose is written back after
    std::unique_ptr<BodyExtension> extension;
};

// A collider's own fields that the physics depends on: with all of them equal to what the
// last reconcile saw, nothing about the collider changed.
struct Settings {
    ShapeDesc shape;
    Vec3 center{0, 0, 0};
    Vec3 extra{0, 0, 0};  // characters: step offset, slope limit
    bool trigger = false;
    bool operator==(const Settings&) const = default;
};

struct BulletScene::ColliderRec {
    Collider* collider = nullptr;
    // What the last reconcile saw: with all of it unchanged there is nothing to do.
    bool seenValid = false;
    uint64_t seenStamp = 0;   // the transform's change stamp
    uint64_t seenLayout = 0;  // the scene's layout stamp (parents, simulated bodies)
    Settings seen;
    uint64_t serial = 0;
    Role role = Role::None;
    BodyRec* body = nullptr;  // the body it rides on (parts and body triggers)
    ShapeKey key;
    Vec3 extra{0, 0, 0};  // character settings that need a rebuild when changed
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or ghost
    std::unique_ptr<btKinematicCharacterController> character;
    Pose pose;  // last pose given to Bullet: in the body's frame for parts, else world
    bool posed = false;
    bool isCharacter = false;  // a CharacterController (its type never changes)
};

// One side of a broadphase pair, as trigger reporting sees it.
struct BulletScene::Side {
    BodyRec* body = nullptr;          // a body's compound, or the body a collider rides on
    ColliderRec* collider = nullptr;  // null for a body's compound
    bool trigger = false;
    bool moving = false;
};

class BulletScene::RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const BulletScene& scene, const btVector3& from, const btVector3& to, const RayQuery& q)
        : ClosestRayResultCallback(from, to), scene_(scene), query_(q), ignore_(q.ignore ? scene.FindBody(*q.ignore) : nullptr) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!query_.hitTriggers && !object->hasContactResponse()) return false;
        if (query_.rigidOnly && !btRigidBody::upcast(object)) return false;
        return !ignore_ || !scene_.RidesOn(object, ignore_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int part = -1;

private:
    const BulletScene& scene_;
    RayQuery query_;
    const BodyRec* ignore_;
};

// ---- The world -----------------------------------------------------------------------

BulletScene::BulletScene(World& world, PhysicsWorld& owner)
    : world_(world),
      owner_(owner),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      ghostCallback_(std::make_unique<btGhostPairCallback>()),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    // A flat face landing on flat ground needs several contact points at once, or it
    // lands on one corner and tips over.
    config_->setPlaneConvexMultipointIterations();
    config_->setConvexConvexMultipointIterations();
    // Ghost objects (the character) keep their own pair lists only with this installed.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(btVector3(0, PhysicsWorld::kDefaultGravity, 0));
    dynamics_->setForceUpdateAllAabbs(false);  // static objects are refreshed when they move
}

BulletScene::~BulletScene() {
    // Everything leaves the Bullet world before the world goes.
    for (auto& c : colliders_) {
        Teardown(*c);
        c->collider->system_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->extension) b->extension->Detach(*dynamics_);
        b->extension.reset();
        RemoveBodyFromWorld(*b);
        b->rb->system_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    retired_.clear();
}

void BulletScene::SetGravity(const Vec3& g) {
    dynamics_->setGravity(ToBt(g));
    for (auto& c : colliders_)
        if (c->character) c->character->setGravity(ToBt(g));
    // Bullet hands the new gravity to awake bodies only: give it to the sleepers too, and
    // wake them, since they may now fall.
    for (auto& b : bodies_) {
        ApplyGravity(*b);
        b->body->activate(true);
    }
}

// ---- Registration --------------------------------------------------------------------

void BulletScene::AddBody(Rigidbody& rb) {
    if (bodyIndex_.count(&rb)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, emptyShape_.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(kBodyTag);
    rec->body->setUserPointer(rec.get());
    rec->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb.system_ = &owner_;
    ++layout_;
    if (!rb.velocitySet_) rb.velocity_ = Vec3(0);  // a body comes into the world at rest
    if (!rb.angularVelocitySet_) rb.angularVelocity_ = Vec3(0);
    bodyIndex_[&rb] = rec.get();
    BodyRec& b = *rec;
    bodies_.push_back(std::move(rec));
    PushPose(b);
    ApplySettings(b);
}

void BulletScene::RemoveBody(Rigidbody& rb) {
    BodyRec* b = FindBody(rb);
    if (!b) return;
    if (b->extension) b->extension->Detach(*dynamics_);
    b->extension.reset();
    for (auto& c : colliders_)
        if (c->body == b) Teardown(*c);  // they are set up afresh, static, before the next step
    RemoveBodyFromWorld(*b);
    rb.system_ = nullptr;
    ++layout_;
    bodyIndex_.erase(&rb);
    std::erase_if(bodies_, [b](const std::unique_ptr<BodyRec>& r) { return r.get() == b; });
}

void BulletScene::AddCollider(Collider& collider) {
    if (colliderIndex_.count(&collider)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->serial = nextSerial_++;
    rec->isCharacter = dynamic_cast<const CharacterController*>(&collider) != nullptr;
    collider.system_ = &owner_;
    colliderIndex_[&collider] = rec.get();
    serialIndex_[rec->serial] = rec.get();
    ColliderRec& c = *rec;
    colliders_.push_back(std::move(rec));
    Reconcile(c);
}

void BulletScene::RemoveCollider(Collider& collider) {
    auto it = colliderIndex_.find(&collider);
    if (it == colliderIndex_.end()) return;
    ColliderRec* c = it->second;
    Teardown(*c);
    tracker_.Forget(c->serial);
    collider.system_ = nullptr;
    serialIndex_.erase(c->serial);
    colliderIndex_.erase(it);
    std::erase_if(colliders_, [c](const std::unique_ptr<ColliderRec>& r) { return r.get() == c; });
}

// ---- The step ------------------------------------------------------------------------

void BulletScene::SyncIn() {
    // Most colliders have nothing new, and the check is bound by memory: ask for the
    // records, components and transforms a few colliders ahead.
    constexpr size_t kAhead = 4;
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 3 * kAhead < n) __builtin_prefetch(colliders_[i + 3 * kAhead].get());
        if (i + 2 * kAhead < n) __builtin_prefetch(colliders_[i + 2 * kAhead]->collider);
        if (i + kAhead < n) __builtin_prefetch(&colliders_[i + kAhead]->collider->transform());
        Reconcile(*colliders_[i]);
    }
    for (auto& b : bodies_) PrepareBody(*b);
    retired_.clear();  // every compound that named them has been rebuilt
}

void BulletScene::Step(double seconds) {
    SyncIn();
    for (auto& b : bodies_) {
        ApplyMotion(*b);
        b->awake = b->body->isActive();
    }
    for (auto& c : colliders_)
        if (c->character) PrepareCharacter(*c, seconds);

    dynamics_->stepSimulation(static_cast<btScalar>(seconds), 0);

    for (auto& b : bodies_) WriteBack(*b);
    if (followersStale_) {
        followersStale_ = false;
        followers_.clear();
        for (auto& c : colliders_)
            if (c->role == Role::BodyTrigger || c->role == Role::Character) followers_.push_back(c.get());
    }
    for (ColliderRec* c : followers_) FollowUp(*c);
    dynamics_->updateAabbs();
    dynamics_->computeOverlappingPairs();
    Deliver(tracker_.Update(FindOverlaps()));
}

// ---- Colliders before the step -------------------------------------------------------

BulletScene::Role BulletScene::RoleFor(const ColliderRec& c, const BodyRec* body) const {
    const Collider& collider = *c.collider;
    if (c.isCharacter) return Role::Character;
    if (body) return collider.isTrigger ? Role::BodyTrigger : Role::CompoundPart;
    return collider.isTrigger ? Role::StaticTrigger : Role::Static;
}

void BulletScene::Reconcile(ColliderRec& c) {
    const Collider& col = *c.collider;
    // Which body it rides on, its scale and its pose follow from the transforms (their
    // change stamps) and the scene's layout; the rest are its own fields, read here.
    const uint64_t stamp = col.gameObject().transform().changeStamp();
    const uint64_t layout = layout_ + Transform::hierarchyStamp();
    Settings now;
    now.shape = col.Shape();
    now.center = col.center;
    now.trigger = col.isTrigger;
    if (c.isCharacter) {
        const auto& cc = static_cast<const CharacterController&>(col);
        now.extra = Vec3(cc.stepOffset, cc.slopeLimit, 0);
    }
    if (c.seenValid && c.seenStamp == stamp && c.seenLayout == layout && c.seen == now) return;
    c.seenValid = true;
    c.seenStamp = stamp;
    c.seenLayout = layout;
    c.seen = now;
    const ShapeDesc& shape = now.shape;
    const Vec3& extra = now.extra;

    const Rigidbody* rb = col.attachedRigidbody();
    BodyRec* body = rb ? FindBody(*rb) : nullptr;
    const Role role = RoleFor(c, body);
    const ShapeKey key{shape, LossyScale(col.transform())};
    if (role != c.role || body != c.body || !(key == c.key) || extra != c.extra) {
        Teardown(c);
        c.role = role;
        c.body = body;
        c.key = key;
        c.extra = extra;
        Setup(c);
    }
    Place(c);
}

void BulletScene::Setup(ColliderRec& c) {
    followersStale_ = true;
    c.shape = MakeShape(c.key);
    c.posed = false;
    switch (c.role) {
        case Role::CompoundPart: c.body->partsDirty = true; break;
        case Role::Character: SetupCharacter(c); break;
        case Role::None: break;
        default: SetupOwnObject(c); break;
    }
}

void BulletScene::SetupOwnObject(ColliderRec& c) {
    int group = kTrigger, mask = kAll;
    if (c.role == Role::Static) {
        // A static solid is a mass-less rigid body: the raycast vehicle's wheels need one to stand on.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        c.object = std::make_unique<btRigidBody>(info);
        group = kStatic;
        mask = kStaticMask;
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.role == Role::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        c.object->setActivationState(DISABLE_DEACTIVATION);
    }
    c.object->setUserIndex(kColliderTag);
    c.object->setUserPointer(&c);
    c.object->setWorldTransform(ToBt(ObjectPose(c)));
    if (auto* rigid = btRigidBody::upcast(c.object.get())) dynamics_->addRigidBody(rigid, group, mask);
    else dynamics_->addCollisionObject(c.object.get(), group, mask);
    if (c.role == Role::Static) WakeSleepersAround(*c.object);
}

void BulletScene::SetupCharacter(ColliderRec& c) {
    const auto& cc = static_cast<const CharacterController&>(*c.collider);
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(c.shape.get());
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    ghost->setActivationState(DISABLE_DEACTIVATION);
    ghost->setUserIndex(kColliderTag);
    ghost->setUserPointer(&c);
    ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(ObjectPose(c).position)));
    dynamics_->addCollisionObject(ghost.get(), kCharacter, kCharacterMask);
    auto* convex = static_cast<btConvexShape*>(c.shape.get());
    c.character = std::make_unique<btKinematicCharacterController>(ghost.get(), convex, cc.stepOffset, btVector3(0, 1, 0));
    c.character->setGravity(dynamics_->getGravity());
    c.character->setMaxSlope(cc.slopeLimit * Mathf::Deg2Rad);
    // The controller starts with z as its up and turns the ghost from z to our y when it
    // is made, which lays an upright capsule on its side; warp() puts it upright again.
    c.character->warp(ToBt(ObjectPose(c).position));
    c.object = std::move(ghost);
    dynamics_->addAction(c.character.get());
    c.pose.position = c.collider->transform().position();
    c.posed = true;
}

void BulletScene::Teardown(ColliderRec& c) {
    followersStale_ = true;
    if (c.character) dynamics_->removeAction(c.character.get());
    c.character.reset();
    if (c.object && c.role == Role::Static) WakeSleepersAround(*c.object);  // what lay on it falls
    if (c.object) dynamics_->removeCollisionObject(c.object.get());
    c.object.reset();
    if (c.role == Role::CompoundPart && c.body) {
        c.body->partsDirty = true;
        if (c.shape) retired_.push_back(std::move(c.shape));
    }
    c.shape.reset();
    c.role = Role::None;
    c.body = nullptr;
    c.posed = false;
}

Pose BulletScene::ObjectPose(const ColliderRec& c) const {
    const Transform& t = c.collider->transform();
    return Offset(WorldPose(t), c.collider->center * c.key.scale);
}

void BulletScene::Place(ColliderRec& c) {
    switch (c.role) {
        case Role::None: return;
        case Role::CompoundPart: {
            const Pose rel = Offset(RelativePose(c.collider->transform(), c.body->rb->transform()),
                                    c.collider->center * c.key.scale);
            if (c.posed && rel == c.pose) return;
            c.pose = rel;
            c.posed = true;
            c.body->partsDirty = true;
            return;
        }
        case Role::Character: {
            // Moving its transform teleports it; its walk is the controller's own.
            const Vec3 at = c.collider->transform().position();
            if (c.posed && at == c.pose.position) return;
            // No reset(): it would empty the ghost's pair list, and the ground would be lost.
            c.character->warp(ToBt(ObjectPose(c).position));
            c.pose.position = at;
            c.posed = true;
            return;
        }
        default: {
            const Pose p = ObjectPose(c);
            if (c.posed && p == c.pose) return;
            c.pose = p;
            c.posed = true;
            // Bullet wakes nothing for a static solid moved by hand: wake what it leaves and meets.
            const bool solid = c.role == Role::Static;
            if (solid) WakeSleepersAround(*c.object);
            c.object->setWorldTransform(ToBt(p));
            c.object->setInterpolationWorldTransform(ToBt(p));
            dynamics_->updateSingleAabb(c.object.get());
            if (solid) WakeSleepersAround(*c.object);
            return;
        }
    }
}

// ---- Bodies before the step ----------------------------------------------------------

void BulletScene::PrepareBody(BodyRec& b) {
    if (b.partsDirty) RebuildCompound(b);
    ApplySettings(b);
    PushPose(b);
}

void BulletScene::RebuildCompound(BodyRec& b) {
    b.partsDirty = false;
    b.parts.clear();
    for (auto& c : colliders_)
        if (c->role == Role::CompoundPart && c->body == &b) b.parts.push_back(c.get());
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderRec* c : b.parts) compound->addChildShape(ToBt(c->pose), c->shape.get());
    RemoveBodyFromWorld(b);  // a new shape needs fresh broadphase pairs and mass properties
    b.body->setCollisionShape(b.parts.empty() ? emptyShape_.get() : compound.get());
    b.compound = std::move(compound);
    b.applied.valid = false;
}

void BulletScene::ApplySettings(BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    auto& a = b.applied;
    const bool massChanged = !rb.isKinematic && a.mass != rb.mass;
    if (!a.valid || a.kinematic != rb.isKinematic || massChanged || !b.inWorld) {
        RemoveBodyFromWorld(b);
        ApplyMassAndFlags(b);
        AddBodyToWorld(b);
        a.valid = false;
    }
    const bool changed = !a.valid || a.drag != rb.drag || a.angularDrag != rb.angularDrag || a.gravity != rb.useGravity;
    if (!a.valid || a.drag != rb.drag || a.angularDrag != rb.angularDrag)
        b.body->setDamping(BulletDamping(rb.drag), BulletDamping(rb.angularDrag));
    if (!a.valid || a.gravity != rb.useGravity) ApplyGravity(b);
    if (changed) b.body->activate(true);
    a = {true, rb.isKinematic, rb.useGravity, rb.mass, rb.drag, rb.angularDrag};
}

void BulletScene::ApplyMassAndFlags(BodyRec& b) {
    btRigidBody& body = *b.body;
    const bool kinematic = b.rb->isKinematic;
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        b.rb->velocity_ = Vec3(0);
        b.rb->angularVelocity_ = Vec3(0);
    } else {
        const float mass = std::max(kMinMass, b.rb->mass);
        btVector3 inertia = BoxInertia(mass);
        if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    // setMassProps marks a mass-less body static; the flags below say what it really is.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    ApplySleeping(b);
}

void BulletScene::ApplySleeping(BodyRec& b) {
    // Kinematic bodies follow their transforms and the driven vehicle's wheels need a body
    // that is always awake; a dynamic body may sleep once at rest.
    btRigidBody& body = *b.body;
    if (b.rb->isKinematic || b.extension) body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

void BulletScene::WakeSleepersAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        if (!b->inWorld || body.isActive() || &body == &object) continue;
        btVector3 blo, bhi;
        body.getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) body.activate(true);
    }
}

void BulletScene::ApplyGravity(BodyRec& b) {
    btRigidBody& body = *b.body;
    const bool on = b.rb->useGravity && !b.rb->isKinematic;
    body.setFlags(on ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(on ? dynamics_->getGravity() : btVector3(0, 0, 0));
}

void BulletScene::AddBodyToWorld(BodyRec& b) {
    if (b.inWorld) return;
    const bool kinematic = b.rb->isKinematic;
    // A body with no solid collider only carries triggers; it meets nothing itself.
    const int mask = b.parts.empty() ? 0 : kinematic ? kKinematicMask : kAll;
    dynamics_->addRigidBody(b.body.get(), kinematic ? kKinematic : kDynamic, mask);
    b.inWorld = true;
    ApplyGravity(b);  // adding a body hands it the world's gravity
}

void BulletScene::RemoveBodyFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    if (!b.parts.empty()) WakeSleepersAround(*b.body);  // what rested on it may fall
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BulletScene::PushPose(BodyRec& b) {
    Transform& t = b.rb->transform();
    const uint64_t stamp = t.changeStamp();
    const bool kinematic = b.rb->isKinematic;
    if (!kinematic && b.posed && stamp == b.syncedStamp) return;  // nobody moved it
    const Pose now = WorldPose(t);
    if (kinematic) {
        // Kinematic bodies follow their transform; a move is a teleport, with no velocity.
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else if (b.posed && now == b.synced) {
        b.syncedStamp = stamp;
        return;
    } else {
        b.body->activate(true);  // teleported
    }
    b.body->setWorldTransform(ToBt(now));
    b.body->setInterpolationWorldTransform(ToBt(now));
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
    b.synced = now;
    b.syncedStamp = stamp;
    b.posed = true;
}

void BulletScene::ApplyMotion(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (!rb.isKinematic) {
        btRigidBody& body = *b.body;
        if (rb.velocitySet_ || rb.angularVelocitySet_ || rb.velocityChange_ != Vec3(0) || rb.force_ != Vec3(0))
            body.activate(true);  // given a velocity or pushed
        if (rb.velocitySet_) body.setLinearVelocity(ToBt(rb.velocity_));
        if (rb.angularVelocitySet_) body.setAngularVelocity(ToBt(rb.angularVelocity_));
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.velocityChange_));
        body.applyCentralForce(ToBt(rb.force_));
    }
    rb.velocitySet_ = rb.angularVelocitySet_ = false;
    rb.velocityChange_ = rb.force_ = Vec3(0);
}

void BulletScene::PrepareCharacter(ColliderRec& c, double seconds) {
    const auto& cc = static_cast<const CharacterController&>(*c.collider);
    c.character->setWalkDirection(ToBt(cc.walk_ * static_cast<float>(seconds)));
}

// ---- After the step ------------------------------------------------------------------

void BulletScene::WriteBack(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic) return;
    // A body asleep through the whole step did not move (one that fell asleep during it
    // moved first, and has its resting pose and zero velocity to write).
    if (!b.awake && !b.body->isActive()) return;
    const Pose p = ToGw(b.body->getWorldTransform());
    Transform& t = rb.transform();
    t.SetPositionAndRotation(p.position, p.rotation);
    b.synced = WorldPose(t);
    b.syncedStamp = t.changeStamp();
    rb.velocity_ = ToGw(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToGw(b.body->getAngularVelocity());
}

void BulletScene::FollowUp(ColliderRec& c) {
    if (c.role == Role::BodyTrigger) {
        Place(c);  // ride along with the body's new pose
    } else if (c.role == Role::Character) {
        auto& cc = static_cast<CharacterController&>(*c.collider);
        Transform& t = cc.transform();
        const Vec3 offset = ObjectPose(c).position - t.position();
        t.SetPosition(ToGw(c.object->getWorldTransform().getOrigin()) - offset);
        c.pose.position = t.position();
        cc.grounded_ = c.character->onGround();
    }
}

// ---- Trigger volumes -----------------------------------------------------------------

BulletScene::Side BulletScene::SideOf(const btCollisionObject* object) const {
    Side s;
    if (object->getUserIndex() == kBodyTag) {
        s.body = static_cast<BodyRec*>(object->getUserPointer());
        s.moving = true;
    } else if (object->getUserIndex() == kColliderTag) {
        s.collider = static_cast<ColliderRec*>(object->getUserPointer());
        s.body = s.collider->body;
        s.trigger = s.collider->role == Role::BodyTrigger || s.collider->role == Role::StaticTrigger;
        s.moving = s.collider->role == Role::BodyTrigger || s.collider->role == Role::Character;
    }
    return s;
}

std::set<TriggerTracker::Pair> BulletScene::FindOverlaps() {
    std::set<TriggerTracker::Pair> now;
    btBroadphasePairArray& pairs = dynamics_->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const Side a = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const Side b = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        // A volume reports against anything that moves; static against static stays quiet.
        if (!a.trigger && !b.trigger) continue;
        if (!a.moving && !b.moving) continue;
        if (a.body && a.body == b.body) continue;  // a body's own volume against itself
        Probe(a, b, now);
    }
    return now;
}

void BulletScene::Probe(const Side& a, const Side& b, std::set<TriggerTracker::Pair>& out) {
    // Each solid collider of a compound is tested on its own, so that the pair names it.
    struct Piece {
        uint64_t serial;
        btCollisionObject* object;
    };
    std::vector<std::unique_ptr<btCollisionObject>> standIns;
    auto pieces = [&](const Side& s) {
        std::vector<Piece> list;
        if (s.collider) {
            list.push_back({s.collider->serial, s.collider->object.get()});
            return list;
        }
        for (ColliderRec* part : s.body->parts) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(part->shape.get());
            o->setWorldTransform(s.body->body->getWorldTransform() * ToBt(part->pose));
            list.push_back({part->serial, o.get()});
            standIns.push_back(std::move(o));
        }
        return list;
    };
    const std::vector<Piece> pa = pieces(a), pb = pieces(b);
    for (const Piece& x : pa)
        for (const Piece& y : pb) {
            const auto pair = TriggerTracker::MakePair(x.serial, y.serial);
            if (out.count(pair)) continue;
            TouchCallback touch;
            dynamics_->contactPairTest(x.object, y.object, touch);
            if (touch.touching) out.insert(pair);
        }
}

void BulletScene::Deliver(const std::vector<TriggerTracker::Change>& changes) {
    for (const auto& change : changes) {
        Notify(change.pair.first, change.pair.second, change.entered);
        Notify(change.pair.second, change.pair.first, change.entered);
    }
}

void BulletScene::Notify(uint64_t self, uint64_t other, bool entered) {
    ColliderRec* s = FindSerial(self);
    ColliderRec* o = FindSerial(other);
    if (!s || !o) return;  // left the physics during an earlier call
    // Keep both alive through the calls, whatever the scripts destroy.
    const std::shared_ptr<Component> otherKeep = o->collider->shared_from_this();
    auto& otherCollider = static_cast<Collider&>(*otherKeep);
    std::vector<std::shared_ptr<GameObject>> targets{s->collider->gameObject().shared_from_this()};
    if (s->body && &s->body->rb->gameObject() != targets[0].get())
        targets.push_back(s->body->rb->gameObject().shared_from_this());
    const char* what = entered ? "OnTriggerEnter" : "OnTriggerExit";
    for (const auto& target : targets) {
        const std::vector<std::shared_ptr<Component>> components = target->components();
        for (const auto& c : components) {
            if (!FindSerial(self) || !FindSerial(other)) return;
            if (!c->isActiveAndEnabled()) continue;
            world_.SafeCall(target.get(), c->TypeName(), what, [&] {
                if (entered) c->OnTriggerEnter(otherCollider);
                else c->OnTriggerExit(otherCollider);
            });
        }
    }
}

// ---- Queries -------------------------------------------------------------------------

BulletScene::BodyRec* BulletScene::FindBody(const Rigidbody& rb) const {
    auto it = bodyIndex_.find(&rb);
    return it == bodyIndex_.end() ? nullptr : it->second;
}

BulletScene::ColliderRec* BulletScene::FindSerial(uint64_t serial) const {
    auto it = serialIndex_.find(serial);
    return it == serialIndex_.end() ? nullptr : it->second;
}

bool BulletScene::RidesOn(const btCollisionObject* object, const BodyRec* body) const {
    const Side s = SideOf(object);
    return s.body == body;
}

Collider* BulletScene::ColliderOf(const btCollisionObject* object, int part) const {
    const Side s = SideOf(object);
    if (s.collider) return s.collider->collider;
    if (s.body && part >= 0 && static_cast<size_t>(part) < s.body->parts.size()) return s.body->parts[part]->collider;
    return nullptr;
}

BulletScene::RayResult BulletScene::CastRay(const btVector3& from, const btVector3& to, const RayQuery& query) const {
    RayCallback callback(*this, from, to, query);
    dynamics_->rayTest(from, to, callback);
    RayResult r;
    if (!callback.hasHit()) return r;
    r.hit = true;
    r.point = callback.m_hitPointWorld;
    r.normal = callback.m_hitNormalWorld.normalized();
    r.fraction = callback.m_closestHitFraction;
    r.object = callback.m_collisionObject;
    r.collider = ColliderOf(callback.m_collisionObject, callback.part);
    return r;
}

btRigidBody* BulletScene::BodyOf(const Rigidbody& rb) const {
    BodyRec* b = FindBody(rb);
    return b ? b->body.get() : nullptr;
}

BodyExtension* BulletScene::ExtensionOf(const Rigidbody& rb) const {
    BodyRec* b = FindBody(rb);
    return b ? b->extension.get() : nullptr;
}

void BulletScene::SetExtension(const Rigidbody& rb, std::unique_ptr<BodyExtension> extension) {
    BodyRec* b = FindBody(rb);
    if (!b) return;
    if (b->extension) b->extension->Detach(*dynamics_);
    b->extension = std::move(extension);
    if (b->extension) b->extension->Attach(*dynamics_);
    ApplySleeping(*b);
}

}  // namespace gw
