/*
 * Maps progress to eased progress through a table of functions indexed by the Ease value. A new
 * curve must take the same position in the table as in the enumeration.
 */
#include "platform/packages/Easing.h"

#include <array>
#include <cmath>

namespace gw {
namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;

float Cube(float t) { return t * t * t; }

using Curve = float (*)(float);

// Indexed by Ease, in the order of the enumeration.
constexpr std::array<Curve, 10> kCurves{
    [](float t) { return t; },
    [](float t) { return t * t; },
    [](float t) { return t * (2 - t); },
    [](float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); },
    [](float t) { return Cube(t); },
    [](float t) { return 1 - Cube(1 - t); },
    [](float t) { return t < 0.5f ? 4 * Cube(t) : 1 - 4 * Cube(1 - t); },
    [](float t) { return 1 - std::cos(t * kHalfPi); },
    [](float t) { return std::sin(t * kHalfPi); },
    [](float t) { return 0.5f * (1 - std::cos(t * kPi)); },
};

}  // namespace

// Clamping comes first: InQuad gives 0.25 for 0.5 and 1 for 1.7. A value beyond the table returns
// the clamped progress, as Linear does.
float Evaluate(Ease ease, float t) {
    const float c = t < 0 ? 0.0f : t > 1 ? 1.0f : t;
    const size_t i = static_cast<size_t>(ease);
    return i < kCurves.size() ? kCurves[i](c) : c;
}

}  // namespace gw
