/*
 * Works out surface shares at a ground point and packs them into bytes. At() starts from full
 * grass, then lays worn dirt, steep-slope dirt and each stroke in turn, so a later stroke covers
 * earlier ones. Lattice noise drives both the worn patches and the ragged edges. No state changes
 * between calls, so a result depends only on the arguments and the public settings.
 */
#include "platform/terrain/GroundPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {
namespace {

float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffffu) / float(0xffffff);
}

// Floor, unlike a plain cast, keeps cells continuous below zero: -0.3 falls in cell -1 at 0.7.
float ValueNoise(Vec2 p, uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x = int(fx), y = int(fy);
    const float u = GroundPaint::Smooth(0, 1, p.x - fx), v = GroundPaint::Smooth(0, 1, p.y - fy);
    const float a = Hash(x, y, seed), b = Hash(x + 1, y, seed), c = Hash(x, y + 1, seed),
                d = Hash(x + 1, y + 1, seed);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Covers `w` with `layer` to the share `c`.
void Lay(GroundWeights& w, GroundLayer layer, float c) {
    if (c <= 0) return;
    c = std::min(c, 1.0f);
    // Shrinking everything by 1 - c before adding c keeps the sum at 1: grass 1 under dirt 0.85
    // leaves 0.15 and 0.85.
    for (float& x : w) x *= 1 - c;
    w[size_t(layer)] += c;
}

}  // namespace

// The edges must differ, since their difference is the divisor.
float GroundPaint::Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float GroundPaint::Noise(Vec2 p, float scale, uint32_t seed) {
    float sum = 0, amplitude = 1, total = 0;
    Vec2 q = p / std::max(scale, 1e-3f);
    for (uint32_t octave = 0; octave < 3; ++octave) {
        sum += ValueNoise(q, seed + octave * 101u) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        q = Vec2(q.x * 1.97f + q.y * 0.35f,
                 q.y * 1.97f - q.x * 0.35f);  // turned, so octaves do not line up
    }
    return sum / total;
}

float GroundPaint::Distance(const GroundStroke& s, Vec2 p) {
    // Infinity makes a stroke without points cover nothing, as its fade reaches 0.
    if (s.points.empty()) return std::numeric_limits<float>::infinity();
    float d = glm::length(p - s.points[0]);
    for (size_t i = 1; i < s.points.size(); ++i) {
        const Vec2 a = s.points[i - 1], ab = s.points[i] - a;
        // The floor on the divisor lets repeated points act as a single point.
        const float t =
            std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (a + ab * t)));
    }
    return d;
}

GroundWeights GroundPaint::At(Vec2 p, float slope) const {
    GroundWeights w{};
    w[size_t(GroundLayer::Grass)] = 1;
    // Worn patches: the higher the wear, the more of the noise's range turns to dirt.
    const float worn = Smooth(0.62f - 0.3f * wear, 0.72f - 0.3f * wear, Noise(p, 24, 1));
    Lay(w, GroundLayer::Dirt, 0.85f * worn);
    Lay(w, GroundLayer::Dirt, Smooth(bareSlope * 0.6f, bareSlope, slope));
    const float ragged = Noise(p, 2.5f, 7) - 0.5f;  // shared by every edge at this place
    for (const GroundStroke& s : strokes) {
        const float half = s.width / 2, blend = std::max(s.blend, 0.05f);
        const float d =
            Distance(s, p) + (s.layer == GroundLayer::Asphalt ? 0.0f : ragged * blend * 1.4f);
        // Laid before the stroke itself, which then hides the dirt within its own width.
        if (s.shoulder > 0)
            Lay(w, GroundLayer::Dirt, 0.8f * (1 - Smooth(half, half + s.shoulder + blend, d)));
        // Width 7 and blend 1.5 give full cover to 2.75 m, half at 3.5, none from 4.25.
        Lay(w, s.layer, 1 - Smooth(half - blend / 2, half + blend / 2, d));
    }
    return w;
}

// Grass gets no channel, so pure grass gives four zeros.
std::array<uint8_t, 4> GroundPaint::Splat(const GroundWeights& w) {
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(w[size_t(GroundLayer::Dirt)]), byte(w[size_t(GroundLayer::Gravel)]),
            byte(w[size_t(GroundLayer::Mud)]), byte(w[size_t(GroundLayer::Asphalt)])};
}

}  // namespace gw
