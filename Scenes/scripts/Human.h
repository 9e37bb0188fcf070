// Human: the point where the walking worker gets back into the vehicle. The worker
// reaching it is hidden behind the transition panel, and 2 s later the driving controls
// and camera are back; the point is used once.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class Human : public Script {
    GW_TYPE(Human)
public:
    static constexpr double kHideSeconds = 2;           // game time behind the transition panel
    static constexpr float kEngineSoundVolume = 0.4f;   // the vehicle's loudest once boarded

    Ref<GameObject> human;            // the walking worker
    Ref<GameObject> UI;               // the driving controls
    Ref<GameObject> ManUI;            // the worker's on-foot controls
    Ref<GameObject> MainCamera;       // carries the driving Camera
    Ref<GameObject> HumanCamera;      // the worker's camera
    Ref<GameObject> transitionpanel;  // the full-screen transition panel
    Ref<GameObject> wayarrow;         // guide arrow for the next leg

    /// The worker ("Animal"): starts HumanHide, quietens the engine, shows the arrow.
    void OnTriggerEnter(Collider& other) override;

private:
    /// Worker away, 2 s behind the panel, then driving again; the point removes itself.
    Sequence HumanHide();
};

}  // namespace groundworks
