// DisplaySettings: the settings screen's window options, saved at once under keys of
// our own: full screen, vsync, and a frame-rate counter. Each button turns its option
// over and its label says how it stands; the window follows within half a second.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/ui/Text.h"

namespace groundworks {

class DisplaySettings : public Script {
    GW_TYPE(DisplaySettings)
public:
    static constexpr int kOptions = 3;  // 0 full screen, 1 vsync, 2 frame-rate counter

    RefList<Text> labels;  // scene: per option, its button's label

    void Start() override;
    /// Turns option `option` over (0 full screen, 1 vsync, 2 frame-rate counter) and saves it.
    void Toggle(int option);
    static bool IsOn(int option);

private:
    void ShowLabels();
};

}  // namespace groundworks
