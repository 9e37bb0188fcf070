// splashloading: waits 6 s of game time after its scene starts, then loads "Splash".
// It belongs in the first scene, never in "Splash" itself (that would reload it every 6 s).
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class splashloading : public Script {
    GW_TYPE(splashloading)
public:
    static constexpr double kDelaySeconds = 6;  // game time

    /// Starts DelayScenesss.
    void Start() override;

private:
    Sequence DelayScenesss();
};

}  // namespace groundworks
