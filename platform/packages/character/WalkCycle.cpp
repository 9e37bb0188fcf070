#include "platform/packages/character/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/Animator.h"

namespace gw {
namespace {

constexpr float kSmoothing = 0.1f;    // seconds: how quickly the measured speed follows
constexpr float kTeleport = 1.0f;     // metres in one step: put there, not walked
constexpr float kFastestPace = 3.0f;  // times the clip's own pace, at the most

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

void WalkCycle::OnEnable() {
    last_ = Flat(transform().position());
    speed_ = 0;
    walking_ = false;
    started_ = false;
}

void WalkCycle::FixedUpdate() {
    const float dt = float(World::kFixedDelta);
    const Vec3 now = Flat(transform().position());
    const float moved = glm::length(now - last_);
    last_ = now;
    if (moved < kTeleport) speed_ += (moved / dt - speed_) * std::min(1.0f, dt / kSmoothing);
    const bool walking = walking_ ? speed_ >= walkFrom * 0.5f : speed_ >= walkFrom;
    Show(walking);
}

void WalkCycle::Show(bool walking) {
    // An empty `model` is the scene's fault, which the engine tells.
    Animator* a = model->GetComponent<Animator>();
    if (!a) return;
    if (!started_ || walking != walking_) {
        started_ = true;
        walking_ = walking;
        a->crossFade = crossFade;
        a->Play(walking ? walkClip : idleClip);
    }
    a->speed = walking && strideSpeed > 0 ? std::clamp(speed_ / strideSpeed, 0.0f, kFastestPace) : 1.0f;
}

GW_REGISTER(WalkCycle) {
    type.Field("model", &WalkCycle::model)
        .Field("walkClip", &WalkCycle::walkClip)
        .Field("idleClip", &WalkCycle::idleClip)
        .Field("strideSpeed", &WalkCycle::strideSpeed)
        .Field("walkFrom", &WalkCycle::walkFrom)
        .Field("crossFade", &WalkCycle::crossFade);
}

}  // namespace gw
