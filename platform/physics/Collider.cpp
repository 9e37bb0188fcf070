/*
 * Enabling hands the collider to its world's physics; disabling or destroying it takes it out
 * through system_, which is null while it is unregistered.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gw {

Collider::~Collider() {
    if (system_) system_->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!MovesWithBody()) return nullptr;
    // Bodies that are not simulated are passed over, so a disabled Rigidbody on the child lets an
    // enabled one on the parent be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsSimulated()) return rb;
    return nullptr;
}

GW_REGISTER(Collider) { type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center); }

}  // namespace gw
