// The command line of `groundworks`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gw {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::string> scene;    // start here instead of the first scene
    std::optional<std::string> script;   // automation script (runs headless)
    std::optional<std::string> dataDir;  // saved data, logs, analytics
    std::optional<std::string> assets;   // folder holding Scenes/ and Resources/
    std::optional<long long> frames;     // headless: stop after this many frames
    std::optional<double> seconds;       // headless: stop after this much real time
    bool autoplay = false;               // the autopilot plays (Autopilot.h)
    std::optional<int> level;            // with autoplay: only this level index
    std::optional<std::string> record;   // with autoplay: write its inputs here (Replay.h)
    std::optional<std::string> replay;   // play a recording back headless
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
