// ResetKey: the reset action (R unless remapped) puts a stuck or overturned truck back on its wheels where it last stood
// upright on the route, facing the way it faced there, at rest. The place is taken every
// second while the truck stands on its wheels and is driven, so a truck that rolled or
// ran aground comes back a little before the mishap.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class ResetKey : public Script {
    GW_TYPE(ResetKey)
public:
    static constexpr float kSampleSeconds = 1.0f;  // game seconds between two places taken
    static constexpr float kUpright = 0.9f;        // how level the truck must stand (cos of its tilt)
    static constexpr float kLift = 0.6f;           // metres above the place, to drop onto its wheels

    RefList<GameObject> blockers;  // scene: panels and overlays during which R does nothing

    void Update() override;

private:
    bool havePlace_ = false;
    Vec3 place_{0, 0, 0};
    Quat heading_{1, 0, 0, 0};
    float sinceSample_ = kSampleSeconds;
};

}  // namespace groundworks
