// RenderSettings: the picture's quality choices a player or a benchmark makes.
#pragma once

#include <optional>
#include <string_view>

namespace gw {

/// The sun's shadows: none; a 1024-texel map over 40 m ahead of the camera, four filtered
/// lookups (a soft ramp over 3 x 3 texels); or a 2048-texel map over 80 m, nine lookups
/// (over 4 x 4 texels).
enum class ShadowQuality { Off, Low, High };

inline std::optional<ShadowQuality> ParseShadowQuality(std::string_view text) {
    if (text == "off") return ShadowQuality::Off;
    if (text == "low") return ShadowQuality::Low;
    if (text == "high") return ShadowQuality::High;
    return std::nullopt;
}

}  // namespace gw
