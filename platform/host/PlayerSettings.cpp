/*
 * Moves the player's settings between PlayerPrefs and the parts that use them: ApplySaved carries
 * them from the store at start, and the setters write one value and put it into effect.
 */
#include "platform/host/PlayerSettings.h"

#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/Controls.h"
#include "platform/core/Log.h"
#include "platform/host/DisplayKeys.h"
#include "platform/scene/Language.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace gw::PlayerSettings {

void ApplySaved() {
    const std::string language = PlayerPrefs::GetString(DisplayKeys::Language, Language::kEnglish);
    if (!Language::Use(language)) {
        Log::Error("Settings: the saved language '" + language + "' is not in the language table; English is used");
        Language::Use(Language::kEnglish);
    }
    // Clamped on reading as well as on saving, so a stored value outside the offered range is not
    // applied as it stands.
    Canvas::SetUiScale(DisplayKeys::ClampUiScale(PlayerPrefs::GetFloat(DisplayKeys::UiScale, DisplayKeys::UiScaleDefault)));
    AudioListener::SetEffectsVolume(PlayerPrefs::GetFloat(DisplayKeys::EffectsVolume, DisplayKeys::EffectsVolumeDefault));
    // The reset comes first, so an empty saved mapping means the default keys.
    Controls::ResetToDefaults();
    const std::string mapping = PlayerPrefs::GetString(DisplayKeys::Controls, "");
    std::string error;
    if (!mapping.empty() && !Controls::Parse(mapping, error))
        Log::Error("Settings: the saved controls do not read (" + error + "); the default keys are used until you remap one");
}

bool SetLanguage(std::string_view code) {
    // The table is asked before anything is stored, so a refused code leaves the saved language
    // alone.
    if (!Language::Use(code)) return false;
    PlayerPrefs::SetString(DisplayKeys::Language, code);
    return true;
}

void SetUiScale(float scale) {
    // The clamped value is both stored and applied, so the two agree.
    const float s = DisplayKeys::ClampUiScale(scale);
    PlayerPrefs::SetFloat(DisplayKeys::UiScale, s);
    Canvas::SetUiScale(s);
}

void SetEffectsVolume(float volume) {
    PlayerPrefs::SetFloat(DisplayKeys::EffectsVolume, volume);
    AudioListener::SetEffectsVolume(volume);
}

void SaveControls() { PlayerPrefs::SetString(DisplayKeys::Controls, Controls::Serialize()); }

}  // namespace gw::PlayerSettings
