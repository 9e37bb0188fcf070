// DisplayKeys: the saved settings of the desktop window, under keys of our own (ints,
// 0 off, 1 on). The settings screen writes them; the windowed host applies them when it
// starts and within half a second of a change.
#pragma once

namespace gw::DisplayKeys {

inline constexpr const char* Fullscreen = "Settings.Fullscreen";  // default 0
inline constexpr const char* Vsync = "Settings.Vsync";            // default 1
inline constexpr const char* ShowFps = "Settings.ShowFps";        // default 0

inline constexpr int FullscreenDefault = 0;
inline constexpr int VsyncDefault = 1;
inline constexpr int ShowFpsDefault = 0;

}  // namespace gw::DisplayKeys
