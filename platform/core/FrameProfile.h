// FrameProfile: where one frame's time went, step by step (World::Tick's nine steps,
// with the scripts' part of a step apart from the engine's), and FrameProfileLog, which
// keeps it for every frame of a run and prints milliseconds per step, median and p99.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gw {

enum class FrameStep : uint8_t {
    Clocks,        // 1
    FixedUpdate,   // 2: the scripts' FixedUpdate
    FixedStep,     // 2: the systems' fixed step (physics, trigger events)
    Events,        // 3: queued events, SDK pumps
    Start,         // 4
    Update,        // 5
    Sequences,     // 6: due sequences
    DelayedCalls,  // 6: due delayed calls
    LateUpdate,    // 7
    OnGUI,         // 8: the scripts' OnGUI
    Present,       // 8: the systems' drawing
    EndOfFrame,    // 9: destruction, a requested scene load
    Count
};
constexpr size_t kFrameStepCount = static_cast<size_t>(FrameStep::Count);

/// The step's name as the profile table prints it.
const char* FrameStepName(FrameStep step);

struct FrameProfile {
    std::array<int64_t, kFrameStepCount> ns{};  // nanoseconds spent in each part
    int fixedSteps = 0;                         // fixed steps this frame

    int64_t operator[](FrameStep s) const { return ns[static_cast<size_t>(s)]; }
    int64_t Total() const;
    /// The scripts' logic: FixedUpdate, Update, sequences, delayed calls, LateUpdate, OnGUI.
    int64_t ScriptNs() const;
};

class FrameProfileLog {
public:
    void Add(const FrameProfile& frame) { frames_.push_back(frame); }
    size_t Frames() const { return frames_.size(); }
    /// One line per step and a total: median and 99th percentile milliseconds per frame.
    std::string Table() const;

private:
    std::vector<FrameProfile> frames_;
};

}  // namespace gw
