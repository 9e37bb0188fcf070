// LevelTicks: a tick on the card of every level the player has completed.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class LevelTicks : public Script {
    GW_TYPE(LevelTicks)
public:
    RefList<GameObject> ticks;  // scene: per level index, the tick on its card

    void Start() override;
};

}  // namespace groundworks
