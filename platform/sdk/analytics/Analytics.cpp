/*
 * Stamps each event with the clock of the latest Tick, appends it to a file if a folder is set,
 * and keeps it in a bounded queue in memory. Both LogEvent overloads go through Record, which
 * calls Append and ToJsonLine. All calls share one state object, created on first use.
 */
#include "platform/sdk/analytics/Analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"

namespace gw::analytics {

namespace {

struct AnalyticsState {
    std::deque<LoggedEvent> events;
    std::string folder;
    double now = 0;
    bool writeFailed = false;  // reported once per folder
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void Append(const LoggedEvent& event) {
    AnalyticsState& s = State();
    // Events logged before a folder is set stay in memory only; setting one later does not write
    // them out.
    if (s.folder.empty()) return;
    const std::filesystem::path path = std::filesystem::path(s.folder) / "analytics.jsonl";
    CreatePrivateFile(path.string());
    std::ofstream out(path, std::ios::app);
    out << Analytics::ToJsonLine(event) << '\n';
    // Flushing makes a failed write show in the stream state now, in time for the check below.
    out.flush();
    if (!out && !s.writeFailed) {
        s.writeFailed = true;
        Log::Error("Analytics: cannot write \"" + path.string() +
                   "\"; events are kept in memory only");
    }
}

// The time is set before Append so that the file and memory agree, and the move comes last because
// Append still reads the event.
void Record(LoggedEvent event) {
    AnalyticsState& s = State();
    event.time = s.now;
    Append(event);
    s.events.push_back(std::move(event));
    // At the limit of 10000, event 10001 pushes out the first; its line in the file is not
    // touched.
    if (s.events.size() > Analytics::kMemoryLimit) s.events.pop_front();
}

}  // namespace

void Analytics::LogEvent(const std::string& name) {
    Record({name, std::nullopt, 0});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Record({name, parameters, 0});
}

void Analytics::SetDataFolder(const std::string& folder) {
    AnalyticsState& s = State();
    s.folder = folder;
    s.writeFailed = false;
    if (!folder.empty()) CreatePrivateFolders(folder);
}

void Analytics::Tick(double realNowSeconds) {
    State().now = realNowSeconds;
}

const std::deque<LoggedEvent>& Analytics::Events() {
    return State().events;
}

std::string Analytics::ToJsonLine(const LoggedEvent& event) {
    nlohmann::ordered_json line;
    line["name"] = event.name;
    // This tests presence, not size: an event logged with an empty list still gets
    // "parameters":[].
    if (event.parameters) {
        line["parameters"] = nlohmann::ordered_json::array();
        for (const Parameter& p : *event.parameters)
            line["parameters"].push_back(
                nlohmann::ordered_json{{"name", p.name}, {"value", p.value}});
    }
    line["time"] = event.time;
    // Texts from the game may hold any bytes; a broken one must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// writeFailed stays set too, so a failure already reported for this folder is not logged again.
void Analytics::Reset() {
    AnalyticsState& s = State();
    s.events.clear();
    s.now = 0;
}

}  // namespace gw::analytics
