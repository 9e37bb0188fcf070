// Analytics: the analytics stand-in. Each event is kept in memory and, once the engine has
// set a data folder, appended as one JSON line to "analytics.jsonl" there:
//   {"name":"level_end","parameters":[{"name":"level","value":"3"}],"time":12.5}
// "parameters" is left out for an event logged by name alone; "time" is real seconds from
// the latest Tick.
// Leaves out: uploading, sessions, user properties, numeric parameter kinds, name checks.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gw::analytics {

/// One named text value sent with an event.
struct Parameter {
    std::string name;
    std::string value;
};

struct LoggedEvent {
    std::string name;
    std::optional<std::vector<Parameter>> parameters;  // none: logged by name alone
    double time = 0;                                   // real seconds
};

class Analytics {
  public:
    /// Records an event by name alone.
    static void LogEvent(const std::string& name);
    /// Records an event with its parameters, in the order given.
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    /// Where "analytics.jsonl" goes; empty keeps events in memory only.
    static void SetDataFolder(const std::string& folder);
    /// Sets the clock events are stamped with.
    static void Tick(double realNowSeconds);
    /// The latest events, oldest first (at most kMemoryLimit), whether or not a file is written.
    static const std::deque<LoggedEvent>& Events();
    /// The event's line in "analytics.jsonl", without the newline.
    static std::string ToJsonLine(const LoggedEvent& event);
    /// Forgets the events in memory and sets the clock to 0; the file and folder stay.
    static void Reset();

    static constexpr std::size_t kMemoryLimit = 10000;
};

}  // namespace gw::analytics
