// The command line of `groundworks`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderSettings.h"

namespace gw {

/// The longest headless run or script step: a week of game time, so a typo cannot start
/// a run that never ends.
constexpr double kMaxRunSeconds = 7 * 24 * 3600.0;
constexpr long long kMaxRunFrames = static_cast<long long>(kMaxRunSeconds) * 60;

struct Options {
    bool headless = false;
    bool help = false;
    bool profile = false;  // print where the frames' time went when the run ends
    std::optional<std::string> scene;    // start here instead of the first scene
    std::optional<std::string> script;   // automation script (runs headless)
    std::optional<std::string> dataDir;  // saved data, logs, analytics
    std::optional<std::string> assets;   // folder holding Scenes/ and Resources/
    std::optional<long long> frames;     // headless: stop after this many frames
    std::optional<double> seconds;       // headless: stop after this much real time
                                         // (in a window: of real time)
    bool autoplay = false;               // the autopilot plays (Autopilot.h)
    std::optional<int> level;            // with autoplay: only this level index
    std::optional<std::string> record;   // with autoplay: write its inputs here (Replay.h)
    std::optional<std::string> replay;   // play a recording back headless
    // The window only.
    std::optional<int> msaa;             // samples for smooth 3D edges; unset: 4, none
                                         // under a software renderer
    std::optional<AntiAliasing> antiAliasing;  // --aa, or --msaa as one (the last given)
    std::optional<float> renderScale;    // the 3D scene's resolution, 0.25..1 of the
                                         // window's; unset: 1, less under a software renderer
    std::optional<ShadowQuality> shadows;  // the sun's shadows; unset: low
    std::optional<GroundDetail> ground;    // the ground's drawing; unset: full, baked under
                                           // a software renderer
    bool vsync = true;                   // false: no vsync and no pacing (measuring)
    bool frameStats = false;             // print frame-time statistics at the end
    std::optional<double> warmUp;        // seconds of frames the statistics leave out
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

/// Reads argv; an unknown option or a missing or bad value gives an error text.
ParseResult ParseOptions(const std::vector<std::string>& args);
/// The text of `groundworks --help`.
std::string UsageText();

}  // namespace gw
