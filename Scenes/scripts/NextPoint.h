// NextPoint: a waypoint on the route. The vehicle (or the excavator's bucket) entering
// it reveals the next waypoint, and the waypoint removes itself 3 s later.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class NextPoint : public Script {
    GW_TYPE(NextPoint)
public:
    Ref<GameObject> Nextpoint;  // the waypoint (or object) revealed next

    static constexpr double kRemoveAfter = 3;  // seconds of game time

    /// The vehicle or the bucket: reveal Nextpoint and go 3 s later; anything else: nothing.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace groundworks
