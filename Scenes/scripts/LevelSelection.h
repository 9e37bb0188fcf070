// LevelSelection: the mode and level selection screen. A mode button passes to the
// level panel, whose buttons open as levels are completed; a level button records the
// chosen level and loads the gameplay scene after a banner and an interstitial.
// Its statics carry the choice into the gameplay scene for the whole run of the app.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/ui/Text.h"

namespace groundworks {

class LevelSelection : public Script {
    GW_TYPE(LevelSelection)
public:
    static inline int LevelNO = 0;  // chosen level index, 0 to 9
    static inline int ModeNo = 0;   // chosen mode; nothing reads it

    static constexpr double kModeSeconds = 4.5;  // game time, mode panel to level panel

    // The lockable level buttons: element i carries a Button and, as its first child, the
    // lock marker; it opens once the level with index i has been completed.
    RefList<GameObject> LevelButtons;
    Ref<GameObject> loading;          // overlay while leaving for the gameplay scene
    Ref<GameObject> ModeSelection;    // the mode panel
    Ref<GameObject> levelSelection;   // the level panel
    Ref<GameObject> loadingM2L;       // overlay from the mode panel to the level panel
    Ref<Text> TotalPrice;             // cash display
    Ref<Text> TotalPrice1;            // second cash display

    /// Screen never sleeps, time scale 1, cash shown, completed levels opened, banner hidden.
    void Start() override;
    /// Records `Mode` and passes to the level panel after 4.5 s.
    void SelectMode(int Mode);
    /// Records `Level` at once and loads "GamePlay" after 2 s + 4 s of ads.
    void SelectLevel(int Level);
    /// From the level panel back to the mode panel.
    void BackToMode();
    /// Loads "MainMenu".
    void ModeSelectback();
    /// The overlay, then the level panel.
    Sequence ModeLoading();
    /// The overlay with the rectangle banner and an interstitial, then "GamePlay".
    Sequence loadinggo();

private:
    void UnlockCompletedLevels();
};

}  // namespace groundworks
