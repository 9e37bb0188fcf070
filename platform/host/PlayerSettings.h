// PlayerSettings: the settings the game applies itself, in a window and headless: the
// language, the UI scale, the effects' volume and the controls' mapping. Each setter
// saves its value (DisplayKeys) and applies it at once; ApplySaved reads them all back
// when the game starts. The window's and the picture's settings are the windowed host's
// (WindowHost reads them twice a second).
#pragma once

#include <string_view>

namespace gw::PlayerSettings {

/// Applies every saved setting of this file. A damaged value (an unknown language, a
/// controls mapping that does not read) is one logged line and its default; nothing
/// saved is overwritten.
void ApplySaved();

/// False (and nothing saved) for a language the table lacks.
bool SetLanguage(std::string_view code);
/// Clamped to the UI scales the settings offer.
void SetUiScale(float scale);
void SetEffectsVolume(float volume);
/// Saves the mapping Controls holds now.
void SaveControls();

}  // namespace gw::PlayerSettings
