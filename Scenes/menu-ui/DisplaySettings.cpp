/*
 * Steps each display option through its values and keeps the button labels in line. Nothing is
 * cached here: Toggle reads the current value, works out the next, stores it, and then ShowLabels
 * reads everything back. Most options are written straight to PlayerPrefs, while UI scale,
 * language and volume go through PlayerSettings. Saved values that can't be used fall back to a
 * default, so stepping always starts from a valid entry.
 */
#include "Scenes/menu-ui/DisplaySettings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/PlayerSettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Language.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace groundworks {
namespace {

struct Switch {
    const char* key;
    int byDefault;
    const char* name;  // what the label says before ": on" or ": off"
};

// Indexed directly by Option, so the order must match kFullScreen, kVsync, kFrameRate.
constexpr std::array<Switch, 3> kSwitches = {{
    {DisplayKeys::Fullscreen, DisplayKeys::FullscreenDefault, "Full screen"},
    {DisplayKeys::Vsync, DisplayKeys::VsyncDefault, "Vsync"},
    {DisplayKeys::ShowFps, DisplayKeys::ShowFpsDefault, "Frame rate"},
}};

// These words are both shown in the label and saved, so they must stay readable by
// ParseShadowQuality.
constexpr std::array<const char*, 3> kShadowNames = {"off", "low", "high"};  // ShadowQuality's order

// Rounds instead of cutting, so a float a hair under 0.67 still reads as 67.
int Percent(float share) { return static_cast<int>(std::lround(share * 100)); }

int ShadowIndex() {
    const std::optional<ShadowQuality> saved = ParseShadowQuality(PlayerPrefs::GetString(DisplayKeys::Shadows, ""));
    return static_cast<int>(saved.value_or(WindowPictureDefaults().shadows));
}

size_t AntiAliasingIndex() {
    const auto& modes = DisplayKeys::kAntiAliasing;
    // The subtraction below turns the pointer into an index, which works only while
    // FindAntiAliasing returns an entry of this same table.
    if (const auto* saved = DisplayKeys::FindAntiAliasing(PlayerPrefs::GetString(DisplayKeys::AntiAliasing, "")))
        return static_cast<size_t>(saved - modes.data());
    const auto it = std::find_if(modes.begin(), modes.end(),
                                 [](const auto& m) { return m.mode == WindowPictureDefaults().antiAliasing; });
    return it == modes.end() ? 0 : static_cast<size_t>(it - modes.begin());
}

float RenderScale() {
    // -1 stands for "nothing saved": it fails the range test below, as does any saved value
    // outside 0.25 to 1, and the window's default is used.
    const float saved = PlayerPrefs::GetFloat(DisplayKeys::RenderScale, -1);
    return saved >= 0.25f && saved <= 1 ? saved : WindowPictureDefaults().scale;
}

/// The entry of `steps` after the one nearest to `now`, round to the first after the last.
template <class Steps>
float NextStep(const Steps& steps, float now) {
    // With steps 0.5, 0.75 and 1, a value of 0.8 is nearest to 0.75 and moves to 1; from 1 it
    // wraps to 0.5. A tie keeps the earlier step. The list must not be empty, or the remainder
    // would divide by zero.
    size_t nearest = 0;
    for (size_t i = 1; i < steps.size(); ++i)
        if (std::abs(steps[i] - now) < std::abs(steps[nearest] - now)) nearest = i;
    return steps[(nearest + 1) % steps.size()];
}

size_t LanguageIndex() {
    const auto& all = Language::Languages();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].code == Language::Current()) return i;
    // A current language that isn't in the list counts as the first, so the next step goes to the
    // second.
    return 0;
}

}  // namespace

void DisplaySettings::Start() {
    if (Slider* slider = effectsSlider.TryGet()) slider->SetValue(AudioListener::effectsVolume());
    ShowLabels();
}

bool DisplaySettings::IsOn(int option) {
    // Only the three on/off options are valid here; at() throws for any other index.
    const Switch& s = kSwitches.at(static_cast<size_t>(option));
    // Only a stored 1 counts as on. Any other number reads as off, and Toggle then replaces it
    // with 1.
    return PlayerPrefs::GetInt(s.key, s.byDefault) == 1;
}

std::string DisplaySettings::Label(int option) {
    switch (option) {
        case kFullScreen:
        case kVsync:
        case kFrameRate: return std::string(kSwitches[static_cast<size_t>(option)].name) + (IsOn(option) ? ": on" : ": off");
        case kShadows: return std::string("Shadows: ") + kShadowNames[static_cast<size_t>(ShadowIndex())];
        case kAntiAliasing: return std::string("Anti-aliasing: ") + DisplayKeys::kAntiAliasing[AntiAliasingIndex()].label;
        case kResolution: return "Resolution: " + std::to_string(Percent(RenderScale())) + "%";
        case kUiScale: return "UI scale: " + std::to_string(Percent(Canvas::uiScale())) + "%";
        case kLanguage: return "Language: " + Language::Languages()[LanguageIndex()].name;
        default: return {};
    }
}

void DisplaySettings::Toggle(int option) {
    switch (option) {
        case kFullScreen:
        case kVsync:
        case kFrameRate: PlayerPrefs::SetInt(kSwitches[static_cast<size_t>(option)].key, IsOn(option) ? 0 : 1); break;
        case kShadows:
            // From "high", index 2, the step gives 3 % 3 = 0, which is "off".
            PlayerPrefs::SetString(DisplayKeys::Shadows, kShadowNames[static_cast<size_t>(ShadowIndex() + 1) % kShadowNames.size()]);
            break;
        case kAntiAliasing:
            PlayerPrefs::SetString(DisplayKeys::AntiAliasing,
                                   DisplayKeys::kAntiAliasing[(AntiAliasingIndex() + 1) % DisplayKeys::kAntiAliasing.size()].name);
            break;
        case kResolution: PlayerPrefs::SetFloat(DisplayKeys::RenderScale, NextStep(DisplayKeys::kRenderScales, RenderScale())); break;
        case kUiScale: PlayerSettings::SetUiScale(NextStep(DisplayKeys::kUiScales, Canvas::uiScale())); break;
        case kLanguage: {
            const auto& all = Language::Languages();
            PlayerSettings::SetLanguage(all[(LanguageIndex() + 1) % all.size()].code);
            break;
        }
        default:
            Log::Error("DisplaySettings: no option " + std::to_string(option) + " (0 to " + std::to_string(kOptions - 1) + ")");
            // Leaves before the labels are redrawn, since nothing was changed.
            return;
    }
    ShowLabels();
}

// Redraws no label, because the volume has only its slider and no entry in Option.
void DisplaySettings::EffectsVolume(float volume) { PlayerSettings::SetEffectsVolume(volume); }

void DisplaySettings::ShowLabels() {
    // Stops at the shorter of the two, so a scene may give fewer labels than there are options.
    for (int i = 0; i < kOptions && i < labels.Length(); ++i) labels[i]->text = Label(i);
}

GW_REGISTER(DisplaySettings) {
    type.Field("labels", &DisplaySettings::labels)
        .Field("effectsSlider", &DisplaySettings::effectsSlider)
        .Op("Toggle", &DisplaySettings::Toggle)
        .Op("EffectsVolume", &DisplaySettings::EffectsVolume);
}

}  // namespace groundworks
