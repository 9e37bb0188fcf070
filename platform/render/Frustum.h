// Frustum: what a view (or the sun's shadow map) can show, to leave out of a frame's
// draws what lies wholly outside it. Conservative: a box that may touch the view counts
// as seen, so leaving out never changes a pixel.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/Math.h"

namespace gw {

/// An axis-aligned box in world space.
struct WorldBox {
    Vec3 min{0};
    Vec3 max{0};
};

/// The world box around a mesh's own box (`min`..`max`) placed by `model`.
WorldBox WorldBoxOf(const glm::mat4& model, const Vec3& min, const Vec3& max);

class Frustum {
public:
    /// The volume that `viewProjection` maps into OpenGL's clip cube (-w..w on every axis):
    /// a camera's view or an orthographic shadow map's cover.
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the whole box is outside one of the six sides.
    bool Sees(const WorldBox& box) const;

private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace gw
