// Tween: a move, turn or scale of its own object, set up in the scene and played by
// scripts (Play). It runs on game time: a time scale of 0 holds it, and it does not
// advance while its object is inactive.
//
// Values are local: position (metres), Euler angles (degrees, turned through in a
// straight line, so 0 to 360 is a full turn) or scale. The tween starts from `from`
// when useFrom is set, else from the value the object has when first played; it ends
// at `to`, or at start + `to` when relative ("by"). One pass lasts `duration` after a
// `delay`. loop None plays one pass; Loop starts each pass again from the start;
// PingPong runs every other pass backwards. loops counts passes (-1: for ever).
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/packages/Easing.h"

namespace gw {

enum class TweenKind { Move, Rotate, Scale };
enum class LoopType { None, Loop, PingPong };

inline constexpr EnumName<TweenKind> kTweenKindNames[] = {
    {"Move", TweenKind::Move}, {"Rotate", TweenKind::Rotate}, {"Turn", TweenKind::Rotate}, {"Scale", TweenKind::Scale}};
inline constexpr EnumName<LoopType> kLoopTypeNames[] = {
    {"None", LoopType::None}, {"Loop", LoopType::Loop}, {"PingPong", LoopType::PingPong}, {"Yoyo", LoopType::PingPong}};

template <>
struct FieldTraits<TweenKind> : NamedEnumTraits<TweenKind, kTweenKindNames> {};
template <>
struct FieldTraits<LoopType> : NamedEnumTraits<LoopType, kLoopTypeNames> {};

class Tween : public Component {
    GW_TYPE(Tween)
public:
    TweenKind kind = TweenKind::Move;
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    bool useFrom = false;      // start at `from` rather than where the object is
    bool relative = false;     // `to` is an offset from the start ("by")
    float duration = 1.0f;     // seconds of game time per pass
    float delay = 0.0f;        // seconds of game time before the first pass
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    int loops = -1;            // passes when looping; -1 for ever
    bool playOnStart = false;  // play when the object starts, without a script
    Event onComplete;          // after the last pass

    /// Plays from the beginning; resumes when paused; nothing while already playing.
    void Play();
    /// Plays from the beginning, whatever it was doing.
    void Restart();
    /// Holds where it is; Play goes on from there.
    void Pause();
    /// Stops where it is; Play starts over.
    void Stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isComplete() const { return state_ == State::Complete; }
    /// Seconds of game time it has played, delay included.
    double elapsed() const { return elapsedNs_ * 1e-9; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    enum class State { Idle, Playing, Paused, Complete };
    void Apply(float progress);
    Vec3 Current() const;
    int64_t Now() const;

    State state_ = State::Idle;
    // Counted on the game clock from the moment of Play, so that a tween played in a
    // frame starts at 0 in that frame whichever script updates first.
    int64_t elapsedNs_ = 0;
    int64_t lastNs_ = 0;
    bool captured_ = false;
    Vec3 start_{0, 0, 0};
};

}  // namespace gw
