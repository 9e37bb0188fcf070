/*
 * Moves one object's local position, angles or scale between two values on the game clock. Play
 * and Restart set the state and take a clock reading; Update adds the time since the last reading,
 * finds the pass it falls in and hands a progress to Apply, which eases it and writes the
 * transform. Resuming and enabling take a fresh reading, so the gap before them is not counted.
 */
#include "platform/packages/Tween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace gw {

void Tween::Play() {
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        lastNs_ = Now();
        return;
    }
    Restart();
}

void Tween::Restart() {
    if (useFrom) start_ = from;
    else if (!captured_) start_ = Current();
    captured_ = true;
    elapsedNs_ = 0;
    lastNs_ = Now();
    state_ = State::Playing;
}

void Tween::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void Tween::Stop() { state_ = State::Idle; }

void Tween::Start() {
    if (playOnStart) Play();
}

// Time spent inactive does not count.
void Tween::OnEnable() { lastNs_ = Now(); }

int64_t Tween::Now() const { return world().gameNanos(); }

void Tween::Update() {
    if (state_ != State::Playing) return;
    const int64_t now = Now();
    elapsedNs_ += now - lastNs_;
    lastNs_ = now;
    const double t = elapsed() - delay;
    // During the delay the transform is left alone, even when useFrom is set.
    if (t < 0) return;
    const long long passes = loop == LoopType::None ? 1 : loops;  // < 0: for ever
    const double d = duration;
    // With no duration there is nothing to divide by: a counted tween goes straight to its end,
    // and an endless one stays in pass 0 at full progress.
    const long long pass = d > 0 ? static_cast<long long>(std::floor(t / d)) : (passes < 0 ? 0 : passes);
    if (passes >= 0 && pass >= passes) {
        // An even number of PingPong passes finishes back at the start, an odd number at the end
        // value.
        const bool endsBack = loop == LoopType::PingPong && passes % 2 == 0;
        Apply(endsBack ? 0.0f : 1.0f);
        // Set before the event, so a handler that calls Play or Restart is not overruled
        // afterwards.
        state_ = State::Complete;
        onComplete.Invoke();
        return;
    }
    // With duration 2 and t = 2.5, pass is 1 and progress 0.25, which PingPong turns into 0.75.
    float progress = d > 0 ? static_cast<float>((t - double(pass) * d) / d) : 1.0f;
    if (loop == LoopType::PingPong && pass % 2 == 1) progress = 1.0f - progress;
    Apply(progress);
}

Vec3 Tween::Current() const {
    switch (kind) {
        case TweenKind::Move: return transform().localPosition();
        case TweenKind::Rotate: return transform().localEulerAngles();
        case TweenKind::Scale: return transform().localScale();
    }
    return {};
}

void Tween::Apply(float progress) {
    const Vec3 end = relative ? start_ + to : to;
    const Vec3 v = start_ + (end - start_) * Evaluate(ease, progress);
    switch (kind) {
        case TweenKind::Move: transform().SetLocalPosition(v); break;
        case TweenKind::Rotate: transform().SetLocalEulerAngles(v); break;
        case TweenKind::Scale: transform().SetLocalScale(v); break;
    }
}

GW_REGISTER(Tween) {
    type.Field("kind", &Tween::kind)
        .Field("from", &Tween::from)
        .Field("to", &Tween::to)
        .Field("useFrom", &Tween::useFrom)
        .Field("relative", &Tween::relative)
        .Field("duration", &Tween::duration)
        .Field("delay", &Tween::delay)
        .Field("ease", &Tween::ease)
        .Field("loop", &Tween::loop)
        .Field("loops", &Tween::loops)
        .Field("playOnStart", &Tween::playOnStart)
        .Field("onComplete", &Tween::onComplete)
        .Op("Play", &Tween::Play)
        .Op("Restart", &Tween::Restart)
        .Op("Pause", &Tween::Pause)
        .Op("Stop", &Tween::Stop);
}

}  // namespace gw
