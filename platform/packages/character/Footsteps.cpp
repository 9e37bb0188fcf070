#include "platform/packages/character/Footsteps.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace gw {
namespace {

// Seconds over which the walking speed is judged: the walker moves in physics steps,
// which some frames have none of, so one frame's movement says little.
constexpr float kSpeedWindow = 0.1f;

}  // namespace

void Footsteps::OnEnable() {
    hasLast_ = false;
    walking_ = false;
    speed_ = 0;
    walked_ = 0;
    steps_ = 0;
}

void Footsteps::LateUpdate() {
    Transform* w = walker.TryGet();
    if (!w || !w->gameObject().activeInHierarchy()) {
        hasLast_ = false;
        walking_ = false;
        speed_ = 0;
        return;
    }
    const Vec3 at = w->position();
    transform().SetPosition(at);
    const float dt = static_cast<float>(world().deltaTime());
    if (dt <= 0) return;  // the game stands still: so does everyone on it
    Vec3 moved = hasLast_ ? at - last_ : Vec3(0);
    moved.y = 0;  // over the ground; a fall or a slope's rise is not a stride
    last_ = at;
    hasLast_ = true;
    const float distance = glm::length(moved);
    if (distance / dt > maxSpeed) {  // moved by code, not by its legs
        speed_ = 0;
        walking_ = false;
        return;
    }
    speed_ += (distance / dt - speed_) * (1.0f - std::exp(-dt / kSpeedWindow));
    if (speed_ < minSpeed) {
        walking_ = false;
        return;
    }
    if (!walking_) {
        walking_ = true;
        walked_ = stepLength * 0.5f;  // the first foot comes down half a stride in
    }
    walked_ += distance;
    while (walked_ >= stepLength && stepLength > 0) {
        walked_ -= stepLength;
        Step();
    }
}

void Footsteps::Step() {
    ++steps_;
    if (clips.Empty()) return;
    noise_ = noise_ * 1664525u + 1013904223u;
    int pick = static_cast<int>((noise_ >> 8) % static_cast<uint32_t>(clips.Count()));
    if (pick == lastClip_ && clips.Count() > 1) pick = (pick + 1) % clips.Count();
    lastClip_ = pick;
    AudioSource& s = *source;
    s.clip = clips[pick];
    s.loop = false;
    const float spread = (static_cast<float>(noise_ >> 24) / 255.0f) * 2.0f - 1.0f;
    s.pitch = 1.0f + pitchSpread * spread;
    s.Play();
}

GW_REGISTER(Footsteps) {
    type.Field("walker", &Footsteps::walker)
        .Field("source", &Footsteps::source)
        .Field("clips", &Footsteps::clips)
        .Field("stepLength", &Footsteps::stepLength)
        .Field("minSpeed", &Footsteps::minSpeed)
        .Field("maxSpeed", &Footsteps::maxSpeed)
        .Field("pitchSpread", &Footsteps::pitchSpread);
}

}  // namespace gw
