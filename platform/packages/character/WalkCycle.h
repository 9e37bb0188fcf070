// WalkCycle: a walking figure's legs. Put it on the moving object (the character with its
// controller); each physics step it measures how fast the object goes across the ground
// and has the Animator on `model` play the walk clip while it moves, at a pace that
// matches the ground covered, and the idle clip while it stands. Game time rules it: at
// time scale 0 it stands where it is, mid-stride. A model without an Animator (the box
// standing in for a file that could not be read, already told) is left as it is.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace gw {

class WalkCycle : public Component {
    GW_TYPE(WalkCycle)
public:
    Ref<GameObject> model;           // the model's root, whose Animator holds the two clips
    std::string walkClip = "Walk";
    std::string idleClip = "Idle";
    float strideSpeed = 1.6f;        // metres per second the walk clip covers at its own pace
    float walkFrom = 0.25f;          // metres per second from which it walks (it stops below half)
    float crossFade = 0.2f;          // seconds of game time between the two clips

    /// Metres per second across the ground, smoothed over about a tenth of a second.
    float speed() const { return speed_; }
    bool walking() const { return walking_; }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Show(bool walking);

    Vec3 last_{0};
    float speed_ = 0;
    bool walking_ = false;
    bool started_ = false;  // an idle or walk clip was asked for since the last enable
};

}  // namespace gw
