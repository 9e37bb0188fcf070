// DisplaySettings: the settings screen's options, saved at once under keys of our own:
// the window (full screen, vsync, a frame-rate counter), the picture (shadows,
// anti-aliasing, the 3D scene's resolution), the UI scale, the language, and the
// effects' volume. Each option's button steps it to its next value and its label says
// how it stands; the window follows within half a second, the rest at once.
#pragma once

#include <string>

#include "Scenes/scripts/Game.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace groundworks {

class DisplaySettings : public Script {
    GW_TYPE(DisplaySettings)
public:
    enum Option { kFullScreen, kVsync, kFrameRate, kShadows, kAntiAliasing, kResolution, kUiScale, kLanguage, kOptions };

    RefList<Text> labels;  // scene: per option, its button's label (in Option's order)
    Ref<Slider> effectsSlider;  // scene (optional): the effects' volume, 0..1

    void Start() override;
    /// Steps option `option` (an Option) to its next value and saves it.
    void Toggle(int option);
    /// The effects' volume from its slider.
    void EffectsVolume(float volume);
    static bool IsOn(int option);
    /// What option `option`'s label says now, in English (the language table translates it).
    static std::string Label(int option);

private:
    void ShowLabels();
};

}  // namespace groundworks
