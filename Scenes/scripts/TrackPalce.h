// TrackPalce: a piece of track that the scene can cut loose from what carries it, so
// that it stays where it is in the world and no longer moves with its former parent.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class TrackPalce : public Script {
    GW_TYPE(TrackPalce)
public:
    /// Detaches this object from its parent, keeping its world pose.
    void TrackPalace();
};

}  // namespace groundworks
