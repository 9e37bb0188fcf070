// TrackController: a route marker that plays the track animation set up in the scene
// when the vehicle leaves it (not when it enters), and then removes itself.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class TrackController : public Script {
    GW_TYPE(TrackController)
public:
    Ref<GameObject> Tracks;  // carries the Tween to play

    /// The vehicle leaving: play the tween on `Tracks` and go at the end of the frame.
    void OnTriggerExit(Collider& other) override;
};

}  // namespace groundworks
