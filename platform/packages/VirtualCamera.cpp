/*
 * Moves its object towards a followed transform, turns it to face a target, and picks the leading
 * camera of a world. LateUpdate moves first and aims second, so the rotation is worked out from
 * the position just reached. Live keeps no list; it searches the world's objects on each call.
 */
#include "platform/packages/VirtualCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace gw {

Vec3 VirtualCamera::DesiredPosition() const {
    const Transform* target = Follow.TryGet();
    if (!target) return transform().position();
    const Vec3 offset = offsetInWorld ? followOffset : target->rotation() * followOffset;
    return target->position() + offset;
}

void VirtualCamera::LateUpdate() {
    Transform& self = transform();
    if (Follow.TryGet()) {
        const double dt = world().deltaTime();
        // The share of the remaining gap kept this frame. With damping 0.5 and dt 0.1 it is
        // exp(-0.2), about 0.82, so 18% of the gap closes. Zero or negative damping skips the
        // division and snaps.
        const float keep = damping > 0 ? static_cast<float>(std::exp(-dt / damping)) : 0.0f;
        self.SetPosition(glm::mix(DesiredPosition(), self.position(), keep));
    }
    const Transform* aim = LookAt.TryGet() ? LookAt.TryGet() : Follow.TryGet();
    if (!aim) return;
    const Vec3 toward = aim->position() + lookAtOffset - self.position();
    // A target at the camera's own position gives no direction to normalize, so the old rotation
    // stays.
    if (glm::length(toward) < 1e-5f) return;
    const Vec3 dir = glm::normalize(toward);
    // Looking straight up or down, the world's up no longer says which way is up.
    const Vec3 up = std::abs(dir.y) > 0.999f ? self.forward() : Vec3(0, 1, 0);
    self.SetRotation(glm::quatLookAtLH(dir, up));
}

VirtualCamera* VirtualCamera::Live(const World& world) {
    VirtualCamera* best = nullptr;
    for (const auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* v = dynamic_cast<VirtualCamera*>(c.get());
            // The strict comparison leaves the first one met in place when priorities are equal.
            if (v && v->isActiveAndEnabled() && (!best || v->Priority > best->Priority)) best = v;
        }
    }
    return best;
}

GW_REGISTER(VirtualCamera) {
    type.Field("Follow", &VirtualCamera::Follow)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("Priority", &VirtualCamera::Priority)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("offsetInWorld", &VirtualCamera::offsetInWorld)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("damping", &VirtualCamera::damping);
}

}  // namespace gw
