#include "platform/render/Frustum.h"

#include <cmath>

namespace gw {

WorldBox WorldBoxOf(const glm::mat4& model, const Vec3& min, const Vec3& max) {
    // The centre moves with the whole matrix; the half size grows by the absolute value of
    // each axis (Arvo's box transform), which stays exact for rotations by right angles.
    const Vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const Vec3 c = Vec3(model * glm::vec4(centre, 1));
    Vec3 h(0);
    for (int axis = 0; axis < 3; ++axis) h += glm::abs(Vec3(model[axis])) * half[axis];
    return {c - h, c + h};
}

Frustum::Frustum(const glm::mat4& m) {
    // The rows of the matrix: a point is inside where -w <= x, y, z <= w (Gribb and Hartmann).
    const glm::vec4 row[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                              glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row[3] + row[axis];
        planes_[axis * 2 + 1] = row[3] - row[axis];
    }
}

bool Frustum::Sees(const WorldBox& box) const {
    for (const glm::vec4& p : planes_) {
        // The box's corner farthest along the plane's normal: when even that one is
        // behind the plane, so is the whole box.
        const Vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y, p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

}  // namespace gw
