// Starter: makes the start-up resource "UsedAssets" when it wakes. What survives of the
// copy is up to the copy's own scripts (the ad manager and the music keep themselves
// alive); Starter does nothing else. It belongs in a scene opened once per launch.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class Starter : public Script {
    GW_TYPE(Starter)
public:
    static constexpr const char* kStartupResource = "UsedAssets";

    /// Instantiates one copy of "UsedAssets" into the current scene, at its own pose.
    void Awake() override;
};

}  // namespace groundworks
