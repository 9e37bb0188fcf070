// RoadLevel: a marker that reveals a hidden piece of road, its own first child, when the
// vehicle drives into it. The marker stays; entering again changes nothing more.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class RoadLevel : public Script {
    GW_TYPE(RoadLevel)
public:
    /// The vehicle: show the first child.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace groundworks
