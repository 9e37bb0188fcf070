/*
 * Implements the rounding, clamping and angle helpers, and converts between Euler angles in
 * degrees and quaternions. The two conversions rely on the same turn order and must change
 * together.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace gw {
namespace Mathf {

int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
float Round(float value) { return std::nearbyint(value); }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
// The upper bound is applied last, so it wins when min is greater than max.
float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }
int Clamp(int value, int min, int max) { return std::min(std::max(value, min), max); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mod(float dividend, float divisor) { return std::fmod(dividend, divisor); }
int Mod(int dividend, int divisor) { return dividend % divisor; }

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in a float, which this
    // turns into 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace Mathf

Quat EulerToQuat(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q0) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q0));
    // glm is column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2 = -sin(x)
    float x, y, z;
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    x = std::asin(sx);
    // As x nears 90 degrees, cos(x) shrinks both atan2 arguments towards zero, and y and z turn
    // about the same axis: (90, 50, 20) comes back as (90, 30, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Mathf::Repeat360(x * Mathf::Rad2Deg), Mathf::Repeat360(y * Mathf::Rad2Deg),
            Mathf::Repeat360(z * Mathf::Rad2Deg)};
}

}  // namespace gw
