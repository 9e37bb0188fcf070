// LineController: a route marker that plays the line animation set up in the scene when
// the vehicle drives into it, and then removes itself.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class LineController : public Script {
    GW_TYPE(LineController)
public:
    Ref<GameObject> lines;  // carries the Tween to play

    /// The vehicle: play the tween on `lines` and go at the end of the frame.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace groundworks
