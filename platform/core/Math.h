// Maths for the game: GLM vectors and quaternions, Euler angles in degrees in the
// engine's convention, and the rounding rules the game relies on.
#pragma once

#include <cmath>
#include <cstdint>

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace Mathf {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

/// Nearest integer, halves going to the even neighbour (12.5 -> 12, 13.5 -> 14).
int RoundToInt(float value);
/// Nearest value, halves to even, as a float.
float Round(float value);
int FloorToInt(float value);
int CeilToInt(float value);
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);
/// Remainder with the sign of the dividend (-7 mod 3 = -1), as the game's arithmetic has it.
float Mod(float dividend, float divisor);
int Mod(int dividend, int divisor);
/// Wraps an angle into [0, 360).
float Repeat360(float degrees);

}  // namespace Mathf

/// Rotation from Euler angles in degrees: turn about z, then x, then y (world axes).
Quat EulerToQuat(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& rotation);

}  // namespace gw
