// Loading: the loading overlay of a screen. It puts the top banner up as the screen
// starts, covers the screen for 5 s, then sets the game going and takes the overlay
// away. The top banner stays.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class Loading : public Script {
    GW_TYPE(Loading)
public:
    static constexpr double kOverlaySeconds = 5.0;  // game time

    Ref<GameObject> AdLoaading;  // the ad-loading overlay

    /// Shows the top banner and starts DelayAd.
    void Start() override;

private:
    Sequence DelayAd();
};

}  // namespace groundworks
