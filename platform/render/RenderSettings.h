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

/// How the blended ground is drawn: its surfaces blended at every pixel it covers (full:
/// thirteen lookups a pixel, the fine relief of each surface up close), or blended once
/// into one picture over the whole ground and drawn as that (baked: one lookup a pixel, 10
/// cm a pixel on a level's site, the choice for a software renderer).
enum class GroundDetail { Full, Baked };

inline std::optional<GroundDetail> ParseGroundDetail(std::string_view text) {
    if (text == "full") return GroundDetail::Full;
    if (text == "baked") return GroundDetail::Baked;
    return std::nullopt;
}

/// Smoothing of the 3D scene's edges: none; FXAA, a pass over the finished picture that
/// blends across the edges it finds (about the cost of stretching the picture onto the
/// screen, the choice for a software renderer); or 2, 4 or 8 samples per pixel.
enum class AntiAliasing { Off, Fxaa, Msaa2, Msaa4, Msaa8 };

inline std::optional<AntiAliasing> ParseAntiAliasing(std::string_view text) {
    if (text == "off") return AntiAliasing::Off;
    if (text == "fxaa") return AntiAliasing::Fxaa;
    if (text == "msaa2") return AntiAliasing::Msaa2;
    if (text == "msaa4") return AntiAliasing::Msaa4;
    if (text == "msaa8") return AntiAliasing::Msaa8;
    return std::nullopt;
}

inline const char* NameOf(AntiAliasing aa) {
    switch (aa) {
        case AntiAliasing::Fxaa: return "fxaa";
        case AntiAliasing::Msaa2: return "msaa2";
        case AntiAliasing::Msaa4: return "msaa4";
        case AntiAliasing::Msaa8: return "msaa8";
        case AntiAliasing::Off: break;
    }
    return "off";
}

/// Samples per pixel of a multisampled choice; 0 for the others.
inline int SamplesOf(AntiAliasing aa) {
    return aa == AntiAliasing::Msaa2 ? 2 : aa == AntiAliasing::Msaa4 ? 4 : aa == AntiAliasing::Msaa8 ? 8 : 0;
}

/// The multisampled choice of `samples` per pixel (8 or more: 8; 1 or fewer: off).
inline AntiAliasing MultisamplingOf(int samples) {
    return samples >= 8 ? AntiAliasing::Msaa8 : samples >= 4 ? AntiAliasing::Msaa4
                                              : samples >= 2 ? AntiAliasing::Msaa2 : AntiAliasing::Off;
}

/// What the window draws with where no saved setting says otherwise: the desktop's
/// defaults, or a software renderer's lighter ones. The window sets it as it opens; the
/// settings screen shows it for a setting never saved.
struct PictureDefaults {
    ShadowQuality shadows = ShadowQuality::Low;
    AntiAliasing antiAliasing = AntiAliasing::Msaa4;
    float scale = 1.0f;  // the 3D scene's resolution scale
};

inline PictureDefaults& WindowPictureDefaults() {
    static PictureDefaults defaults;
    return defaults;
}

}  // namespace gw
