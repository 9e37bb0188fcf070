// Footsteps: the steps of a walking character, from how far it really moves (not from
// its walk clip): a step each `stepLength` metres walked over the ground, so the cadence
// follows the walking speed and a worker standing, pushed into a wall or moved by code
// in one jump makes none. Its object goes where the walker is, so a spatial source on it
// is heard from there. Each step plays one of `clips`, never the same one twice running,
// a little higher or lower than the last.
#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class Footsteps : public Component {
    GW_TYPE(Footsteps)
public:
    Ref<Transform> walker;       // the character whose steps these are
    Ref<AudioSource> source;     // plays the steps
    RefList<AudioClip> clips;    // one per step
    float stepLength = 0.8f;     // metres over the ground per step
    float minSpeed = 0.4f;       // metres per second: slower is standing (shuffling, settling)
    float maxSpeed = 12.0f;      // metres per second in one frame: faster is a jump made by code
    float pitchSpread = 0.06f;   // each step's pitch within 1 +- this

    /// Steps played since the object was enabled.
    int steps() const { return steps_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Step();

    bool hasLast_ = false;
    Vec3 last_{0, 0, 0};
    bool walking_ = false;
    float speed_ = 0;   // metres per second over the ground, smoothed
    float walked_ = 0;  // metres since the last step
    int steps_ = 0;
    int lastClip_ = -1;
    uint32_t noise_ = 0x2545f491u;  // its own: picking clips leaves the game's random numbers alone
};

}  // namespace gw
