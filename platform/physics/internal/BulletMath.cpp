/*
 * Derives scales and poses from chains of transforms, for placing shapes in the world or on a
 * body.
 */
#include "platform/physics/internal/BulletMath.h"

namespace gw {

Vec3 LossyScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

Pose RelativePose(const Transform& t, const Transform& ancestor) {
    Pose p;
    for (const Transform* x = &t; x && x != &ancestor; x = x->parent()) {
        // Scale comes before rotation because it acts along the transform's own axes.
        p.position = x->localPosition() + x->localRotation() * (x->localScale() * p.position);
        p.rotation = x->localRotation() * p.rotation;
    }
    // Turns the ancestor's local units into metres: 2 under a scale of 3 becomes 6.
    p.position *= LossyScale(ancestor);
    return p;
}

Pose Offset(const Pose& pose, const Vec3& offset) {
    return {pose.position + pose.rotation * offset, pose.rotation};
}

}  // namespace gw
