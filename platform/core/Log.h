// Log: the engine's plain log with two levels, normal and error.
// Lines go to standard error, to `player.log` in the data folder once one is set, and
// to an in-memory capture that tests and automation scripts read.
//
// A script's set-up fault (Fault) is written the first time; the same line again in the
// same scene is counted instead, and one summary line tells the count every
// kRepeatSummarySeconds of the real clock and when the scene ends. Every output (standard
// error, the file, the capture) follows that rule. The capture keeps the first
// kKeptFirstLines and the last kKeptLastLines lines, and remembers each distinct text it
// saw with its count, so a search finds any line printed since the start. `player.log`
// is started afresh each run: the previous two runs are kept beside it as player.log.1
// and player.log.2, and each file stops at a size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class LogLevel { Normal, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static constexpr size_t kKeptFirstLines = 1000;       // the start of the run, kept whole
    static constexpr size_t kKeptLastLines = 10000;       // a ring of the latest lines after those
    static constexpr size_t kIndexBytes = 4u << 20;       // distinct texts remembered for searches
    static constexpr double kRepeatSummarySeconds = 16;   // real seconds between two summaries
    static constexpr size_t kFileCapBytes = 4u << 20;     // one run's player.log
    static constexpr int kKeptRuns = 3;                   // player.log and two older runs

    /// A normal line.
    static void Info(std::string_view text);
    /// An error line.
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// A set-up fault (an error line naming the object, the script and the step). The first
    /// one is written as Error; identical ones after it are counted until the scene ends.
    /// `now` is the real clock in seconds.
    static void Fault(std::string_view text, double now);
    /// Writes the summary of each counted fault whose kRepeatSummarySeconds have passed by
    /// `now` (real seconds), so a fault that stopped is told without waiting for the next.
    static void SummariseDue(double now);
    /// The scene ended at `now` (real seconds): writes the summary of each fault counted
    /// since its last line, then forgets them, so the next scene writes each again once.
    static void EndScene(double now);

    /// The lines still held: the first kKeptFirstLines since start or the last
    /// ClearCapture(), then the last kKeptLastLines (all of them in a short run). The list
    /// is a copy made when asked, valid until the next call after a line was logged.
    static const std::vector<LogLine>& Captured();
    /// Forgets every captured line and every counted fault.
    static void ClearCapture();
    /// True when a line printed since ClearCapture() contains `fragment` (at `level` when
    /// given). Once more distinct texts than kIndexBytes were printed, later new texts are
    /// found while Captured() still holds them.
    static bool Contains(std::string_view fragment);
    static bool ContainsError(std::string_view fragment);
    /// How many printed lines contain `fragment` (a summary line counts once).
    static int CountContaining(std::string_view fragment);

    /// Writes to this file from now on: the file left by the previous run becomes
    /// `path`.1 (and that one `path`.2; older runs go), and a new file is started, readable
    /// by the player only, that stops after `capBytes` with a line saying so. An empty
    /// path stops file output.
    static bool OpenFile(const std::string& path, size_t capBytes = kFileCapBytes);
    /// Standard error output on or off (tests keep it quiet).
    static void SetEcho(bool on);
};

}  // namespace gw
