// GroundPaint: which surface the ground shows where. The open ground is grass worn through
// to dirt in patches; slopes steeper than a spoil heap keeps its grass on are bare dirt;
// then strokes are laid over it in order: tracks, pads and banks of one surface each (a
// line of points `width` across, or a round patch when it has one point), with ragged
// edges unless the surface is asphalt, and a worn shoulder beside a track if it asks.
// Pure arithmetic on positions in metres, so the same place always weighs the same.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GroundLayers.h"

namespace gw {

/// The share of each surface at a place (they add up to 1), by GroundLayer.
using GroundWeights = std::array<float, kGroundLayerCount>;

struct GroundStroke {
    GroundLayer layer = GroundLayer::Dirt;
    std::vector<Vec2> points;  // x, z; one point: a round patch
    float width = 7;           // metres across (a patch's diameter)
    float blend = 1.5f;        // metres over which the edge fades into what is under it
    float shoulder = 0;        // metres of worn dirt either side beyond the edge
};

class GroundPaint {
  public:
    float wear = 0.5f;        // 0..1: how much of the open ground is worn through to dirt
    float bareSlope = 0.45f;  // rise over run above which the ground is bare dirt
    std::vector<GroundStroke> strokes;

    /// The surfaces at (x, z) on ground `slope` steep (rise over run).
    GroundWeights At(Vec2 p, float slope) const;
    /// Red, green, blue, alpha of the splat picture for `w`: dirt, gravel, mud, asphalt.
    static std::array<uint8_t, 4> Splat(const GroundWeights& w);
    /// Smooth noise 0..1 with features about `scale` metres across (a few octaves).
    static float Noise(Vec2 p, float scale, uint32_t seed);
    /// 0 at `e0`, 1 at `e1` (either way round), eased in between.
    static float Smooth(float e0, float e1, float x);

  private:
    static float Distance(const GroundStroke& s, Vec2 p);
};

}  // namespace gw
