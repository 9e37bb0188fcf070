// ChaseCamera: keeps its object (the driving camera) behind whichever vehicle the
// package drives now, so one camera serves every level's truck.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class ChaseCamera : public Component {
    GW_TYPE(ChaseCamera)
public:
    Vec3 offset{0, 4, -9};     // metres behind and above the vehicle, in its own frame
    Vec3 lookOffset{0, 1, 0};  // metres above the vehicle's origin to look at
    float damping = 6;         // how fast it catches up, per second (0: at once)

    void LateUpdate() override;
};

}  // namespace gw
