// ScrollUV: sets the main texture offset of this object's own material from the game
// clock, so every object with the same speeds shows the same offset in the same frame.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class ScrollUV : public Script {
    GW_TYPE(ScrollUV)
public:
    float scrollSpeed_X = 0.5f;  // UV units per second of game time
    float scrollSpeed_Y = 0.5f;  // UV units per second of game time

    /// Offset = game clock times the speeds.
    void Update() override;
};

}  // namespace groundworks
