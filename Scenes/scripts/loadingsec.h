// loadingsec: waits 2 s of game time after its scene starts, then loads "MainMenu".
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class loadingsec : public Script {
    GW_TYPE(loadingsec)
public:
    static constexpr double kDelaySeconds = 2;  // game time

    /// Starts DelayScenesss.
    void Start() override;

private:
    Sequence DelayScenesss();
};

}  // namespace groundworks
