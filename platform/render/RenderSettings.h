// RenderSettings: the picture's quality choices a player or a benchmark makes.
#pragma once

#include <optional>
#include <string_view>

namespace gw {

/// The sun's shadows: none; a 1024-texel map filtered 2 x 2 over 50 m; or a
/// 2048-texel map filtered 4 x 4 over 80 m.
enum class ShadowQuality { Off, Low, High };

inline std::optional<ShadowQuality> ParseShadowQuality(std::string_view text) {
    if (text == "off") return ShadowQuality::Off;
    if (text == "low") return ShadowQuality::Low;
    if (text == "high") return ShadowQuality::High;
    return std::nullopt;
}

/// What the window draws with where no saved setting says otherwise: the desktop's
/// defaults, or a software renderer's lighter ones. The window sets it as it opens; the
/// settings screen shows it for a setting never saved.
struct PictureDefaults {
    ShadowQuality shadows = ShadowQuality::Low;
    int samples = 4;     // multisampling, samples per pixel
    float scale = 1.0f;  // the 3D scene's resolution scale
};

inline PictureDefaults& WindowPictureDefaults() {
    static PictureDefaults defaults;
    return defaults;
}

}  // namespace gw
