// PauseKey: the pause action (Escape, gamepad B, unless remapped) at a desktop. It does what the level's own buttons do:
// while the level plays it pauses, as the pause button does; on the pause panel it
// resumes; on the settings panel it closes it. While an ad break, a cut-scene overlay or
// an outcome panel is up it does nothing, as there is no button for it then.
#pragma once

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"

namespace groundworks {

class PauseKey : public Script {
    GW_TYPE(PauseKey)
public:

    Ref<GamePlay> controller;    // scene: the level's controller, with its panels
    Ref<GameObject> pauseButton; // scene: the on-screen pause button; no pause while it is hidden
    RefList<GameObject> blockers; // scene: overlays and panels during which the key does nothing

    void Update() override;
};

}  // namespace groundworks
