// Log: the engine's plain log with two levels, normal and error.
// Lines go to standard error, to `player.log` in the data folder once one is set, and
// to an in-memory capture that tests and automation scripts read.
#pragma once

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
    /// A normal line.
    static void Info(std::string_view text);
    /// An error line.
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Every line printed since start or the last ClearCapture().
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
    /// True when a captured line contains `fragment` (at `level` when given).
    static bool Contains(std::string_view fragment);
    static bool ContainsError(std::string_view fragment);
    static int CountContaining(std::string_view fragment);

    /// Also write to this file (appending); empty path stops file output.
    static bool OpenFile(const std::string& path);
    /// Standard error output on or off (tests keep it quiet).
    static void SetEcho(bool on);
};

}  // namespace gw
