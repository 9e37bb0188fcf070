// A headless World on a deterministic clock, for tests: advance by frames or seconds
// at 60 frames a second and read the log capture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace gw::test {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    WorldFixture() {
        ResetProcessState();
        Log::SetEcho(false);
        Log::ClearCapture();
    }
    ~WorldFixture() override { Log::SetEcho(true); }

    void Frames(int n, double frameSeconds = kFrame) {
        for (int i = 0; i < n; ++i) world.Tick(frameSeconds);
    }
    /// Advances `seconds` of real time in frames of 1/60 s.
    void Seconds(double seconds) { Frames(static_cast<int>(std::llround(seconds * 60.0))); }

    int ErrorCount() const {
        int n = 0;
        for (const LogLine& l : Log::Captured()) n += l.level == LogLevel::Error;
        return n;
    }

    World world;
};

/// Records named events with the frame they happened in, to assert timelines.
struct Timeline {
    struct Entry {
        std::string what;
        int64_t frame;
    };
    std::vector<Entry> entries;
    void Add(std::string what) {
        auto* w = World::CurrentOrNull();
        entries.push_back({std::move(what), w ? w->frameCount() : -1});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : entries) n.push_back(e.what);
        return n;
    }
    int64_t FrameOf(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return e.frame;
        return -1;
    }
};

}  // namespace gw::test
