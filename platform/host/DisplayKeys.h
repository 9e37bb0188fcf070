// DisplayKeys: the player's saved settings, under keys of our own beside the game's
// ("Music", "Controlls", ... keep their meaning). The settings screen writes them; the
// windowed host applies the window's and the picture's within half a second of a change.
#pragma once

#include <array>
#include <string_view>

#include "platform/render/RenderSettings.h"

namespace gw::DisplayKeys {

// Ints, 0 off, 1 on.
inline constexpr const char* Fullscreen = "Settings.Fullscreen";  // default 0
inline constexpr const char* Vsync = "Settings.Vsync";            // default 1
inline constexpr const char* ShowFps = "Settings.ShowFps";        // default 0

inline constexpr int FullscreenDefault = 0;
inline constexpr int VsyncDefault = 1;
inline constexpr int ShowFpsDefault = 0;

// The picture. Absent, the window keeps what it chose for the renderer (a software
// renderer draws less); a value given on the command line wins for that run.
inline constexpr const char* Shadows = "Settings.Shadows";            // text: off, low, high
inline constexpr const char* AntiAliasing = "Settings.AntiAliasing";  // text: a kAntiAliasing name
inline constexpr const char* RenderScale = "Settings.RenderScale";    // float, 0.25..1

// Ways to smooth the 3D scene's edges, in the order the settings screen offers them.
struct AntiAliasingMode {
    const char* name;   // as saved
    const char* label;  // as the settings screen shows it
    gw::AntiAliasing mode;
};
inline constexpr std::array<AntiAliasingMode, 4> kAntiAliasing = {{
    {"off", "off", gw::AntiAliasing::Off},
    {"fxaa", "FXAA", gw::AntiAliasing::Fxaa},
    {"msaa2", "MSAA 2x", gw::AntiAliasing::Msaa2},
    {"msaa4", "MSAA 4x", gw::AntiAliasing::Msaa4},
}};

/// The mode saved under `name`; null for a name no mode has.
inline const AntiAliasingMode* FindAntiAliasing(std::string_view name) {
    for (const AntiAliasingMode& m : kAntiAliasing)
        if (name == m.name) return &m;
    return nullptr;
}

// Sound: the effects' volume (every sound but the music), 0..1. The music's is the
// game's own "Music".
inline constexpr const char* EffectsVolume = "Settings.EffectsVolume";  // float, default 1
inline constexpr float EffectsVolumeDefault = 1.0f;

// Every canvas's scale over its own fit to the window (float: 1 as designed), one of
// kUiScales: every screen keeps its controls clear of the banners at each of them.
inline constexpr const char* UiScale = "Settings.UiScale";
inline constexpr float UiScaleDefault = 1.0f;
inline constexpr std::array<float, 4> kUiScales = {0.7f, 0.8f, 0.9f, 1.0f};

/// The offered UI scale nearest to `scale`.
inline float ClampUiScale(float scale) {
    float best = UiScaleDefault;
    for (float s : kUiScales)
        if ((s - scale) * (s - scale) < (best - scale) * (best - scale)) best = s;
    return best;
}

// The 3D scene's resolution scales the settings screen steps through.
inline constexpr std::array<float, 6> kRenderScales = {1.0f, 0.9f, 0.75f, 0.6f, 0.5f, 0.25f};

// The language of every text the player reads: a code of the language table ("en", "de").
inline constexpr const char* Language = "Settings.Language";

// The controls' mapping: Controls::Serialize's text. Absent: the default keys.
inline constexpr const char* Controls = "Settings.Controls";

}  // namespace gw::DisplayKeys
