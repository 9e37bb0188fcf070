// SkyOutline: the part of the screen where the sky can look other than its haze. Below the
// horizon the sky is the haze colour the picture is cleared to, but for the glow round the
// sun, which reaches 35 degrees from it; so the sky is drawn only above a line across the
// screen (tilted with the camera's roll): the horizon, or lower by as much as the glow
// reaches below it. A ray's direction is affine across the screen for a perspective or an
// orthographic camera, so the line is straight, and a whole screen's triangle is cut to it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Math.h"

namespace gw {

/// How far from the sun its glow on the sky shows (the glow's fall-off, s^24 * 0.22 of
/// white, is under half a step of 255 beyond it).
inline constexpr float kSunGlowDegrees = 35.0f;

/// The corners, in OpenGL's normalised device coordinates (-1..1, y up), of the convex
/// part of the screen to draw the sky over, anticlockwise: the whole screen's four, fewer
/// or five when the line crosses it, none when the camera sees no sky. `inverseViewProjection`
/// maps the clip cube to the world; `towardsSun` is a unit vector.
std::vector<glm::vec2> SkyOutline(const glm::mat4& inverseViewProjection, const Vec3& towardsSun);

}  // namespace gw
