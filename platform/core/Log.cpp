/*
 * Sends each log line to an in-memory capture, then to standard error if echo is on, then to a
 * file if one is open, with the state for all of it in one shared LogState. The capture keeps a
 * bounded list of lines and an index of distinct texts with counts; searches read the index and
 * turn to the held lines once it has refused a text. Repeated faults are counted per text and come
 * back through the ordinary error path as summary lines, set off by a later repeat, by
 * SummariseDue() or by EndScene().
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
#include <unordered_map>


namespace gw {
namespace {

// The per-text overhead of the search index (map node, hash bucket, string header).
constexpr size_t kIndexEntryBytes = 96;
// Distinct faults counted at once in one scene; more are written as they come.
constexpr size_t kMaxCountedFaults = 4096;

struct Seen {
    long long normal = 0;
    long long error = 0;
};

// A fault already written in this scene, and the repeats since its last line.
struct Repeat {
    std::string text;
    double since = 0;  // real seconds: the first line or the last summary
    long long count = 0;
};

struct LogState {
    std::vector<LogLine> first;  // the first kKeptFirstLines
    std::deque<LogLine> last;    // then a ring of the last kKeptLastLines
    uint64_t written = 0;        // lines captured since the last ClearCapture()
    std::vector<LogLine> view;   // what Captured() last returned
    uint64_t viewAt = ~0ull;     // `written` when it was made
    std::unordered_map<std::string, Seen> seen;
    size_t seenBytes = 0;
    bool seenFull = false;  // some texts printed since are not in `seen`

    std::vector<Repeat> repeats;  // in the order they first happened
    std::unordered_map<std::string, size_t> repeatAt;

    int fd = -1;
    size_t fileBytes = 0;
    size_t fileCap = 0;
    bool fileCapped = false;
    bool echo = true;
};

// Built on first use, so static initialisers in other source files can log before main().
LogState& State() {
    static LogState state;
    return state;
}

bool Has(std::string_view text, std::string_view fragment) {
    return text.find(fragment) != std::string_view::npos;
}

// A write may take only part of the data, so this loops until nothing is left. An interrupted call
// is retried; any other failure drops the rest.
void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data.remove_prefix(static_cast<size_t>(n));
    }
}

void ToFile(LogState& s, const std::string& line) {
    if (s.fd < 0 || s.fileCapped) return;
    // With a cap of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one ends
    // the output, for later shorter lines too. The notice itself is not held to the cap.
    if (s.fileBytes + line.size() > s.fileCap) {
        s.fileCapped = true;
        WriteAll(s.fd, "[log] this file reached its cap of " + std::to_string(s.fileCap) +
                           " bytes; the rest of this run is not written to it\n");
        return;
    }
    WriteAll(s.fd, line);
    s.fileBytes += line.size();
}

void Remember(LogState& s, LogLevel level, std::string_view text) {
    auto it = s.seen.find(std::string(text));
    if (it == s.seen.end()) {
        const size_t cost = text.size() + kIndexEntryBytes;
        // A text of 104 bytes costs 200, so 20,971 such texts fit. Texts already indexed go on
        // being counted after that, since only a new one needs room.
        if (s.seenBytes + cost > Log::kIndexBytes) {
            s.seenFull = true;
            return;
        }
        s.seenBytes += cost;
        it = s.seen.emplace(std::string(text), Seen{}).first;
    }
    ++(level == LogLevel::Error ? it->second.error : it->second.normal);
}

void Capture(LogState& s, LogLevel level, std::string_view text) {
    Remember(s, level, text);
    // Grows even when the ring only swaps its oldest line for a new one, which is how Captured()
    // notices the change.
    ++s.written;
    if (s.first.size() < Log::kKeptFirstLines) {
        s.first.push_back({level, std::string(text)});
        return;
    }
    s.last.push_back({level, std::string(text)});
    if (s.last.size() > Log::kKeptLastLines) s.last.pop_front();
}

// Calls `fn` on each held line that the index does not count (none while it has room).
template <class Fn>
void ForUnindexed(const LogState& s, Fn&& fn) {
    if (!s.seenFull) return;
    auto visit = [&](const LogLine& l) {
        // A refused text is not indexed later, as the space used only grows until ClearCapture(),
        // so a held line is counted here or through the index but not both.
        if (!s.seen.contains(l.text)) fn(l);
    };
    for (const LogLine& l : s.first) visit(l);
    for (const LogLine& l : s.last) visit(l);
}

std::string Seconds(double s) {
    if (s < 10) {
        const long long tenths = std::llround(s * 10);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return std::to_string(std::llround(s));
}

void Summarise(Repeat& r, double now) {
    // With nothing counted `since` stays put, so a fault first repeated 40 s after its line is
    // summarised at once, as 1 time in the last 40 s.
    if (r.count == 0) return;
    Log::Error(r.text + " (repeated " + std::to_string(r.count) + (r.count == 1 ? " time" : " times") +
               " in the last " + Seconds(std::max(0.0, now - r.since)) + " s)");
    r.since = now;
    r.count = 0;
}

// Moves the last runs' files one place on: path -> path.1 -> path.2 ...; the oldest goes.
void Rotate(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto name = [&](int run) { return run == 0 ? path : path + "." + std::to_string(run); };
    fs::remove(name(Log::kKeptRuns - 1), ec);
    // Goes from the oldest to the newest so that each target name is free in time: path.1 moves to
    // path.2 before path moves to path.1.
    for (int run = Log::kKeptRuns - 2; run >= 0; --run) {
        if (!fs::exists(fs::symlink_status(name(run), ec))) continue;
        fs::rename(name(run), name(run + 1), ec);
        fs::permissions(name(run + 1), fs::perms::owner_read | fs::perms::owner_write, ec);
    }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Normal, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    Capture(s, level, text);
    const char* prefix = level == LogLevel::Error ? "[error] " : "";
    if (s.echo) std::cerr << prefix << text << '\n';
    if (s.fd >= 0) ToFile(s, prefix + std::string(text) + '\n');
}

void Log::Fault(std::string_view text, double now) {
    LogState& s = State();
    const auto it = s.repeatAt.find(std::string(text));
    if (it == s.repeatAt.end()) {
        if (s.repeats.size() < kMaxCountedFaults) {
            s.repeatAt.emplace(std::string(text), s.repeats.size());
            s.repeats.push_back({std::string(text), now, 0});
        }
        Error(text);
        return;
    }
    Repeat& r = s.repeats[it->second];
    ++r.count;
    // For a fault at 0 s repeated at 5 s and 16 s, the second repeat writes "repeated 2 times in
    // the last 16 s", and counting restarts from there.
    if (now - r.since >= kRepeatSummarySeconds) Summarise(r, now);
}

void Log::SummariseDue(double now) {
    for (Repeat& r : State().repeats)
        if (now - r.since >= kRepeatSummarySeconds) Summarise(r, now);
}

void Log::EndScene(double now) {
    LogState& s = State();
    // Summarise() logs, which never adds a fault; the list stays put while we walk it.
    for (Repeat& r : s.repeats) Summarise(r, now);
    s.repeats.clear();
    s.repeatAt.clear();
}

const std::vector<LogLine>& Log::Captured() {
    LogState& s = State();
    if (s.viewAt != s.written) {
        s.view.assign(s.first.begin(), s.first.end());
        s.view.insert(s.view.end(), s.last.begin(), s.last.end());
        s.viewAt = s.written;
    }
    return s.view;
}

void Log::ClearCapture() {
    LogState& s = State();
    s.first.clear();
    s.last.clear();
    s.written = 0;
    s.view.clear();
    // Needed because `written` restarts: a view made at 5 lines would otherwise pass for current
    // once 5 new lines came in.
    s.viewAt = ~0ull;
    s.seen.clear();
    s.seenBytes = 0;
    s.seenFull = false;
    s.repeats.clear();
    s.repeatAt.clear();
}

bool Log::Contains(std::string_view fragment) { return CountContaining(fragment) > 0; }

bool Log::ContainsError(std::string_view fragment) {
    const LogState& s = State();
    for (const auto& [text, n] : s.seen)
        if (n.error > 0 && Has(text, fragment)) return true;
    bool found = false;
    ForUnindexed(s, [&](const LogLine& l) { found |= l.level == LogLevel::Error && Has(l.text, fragment); });
    return found;
}

int Log::CountContaining(std::string_view fragment) {
    const LogState& s = State();
    long long n = 0;
    for (const auto& [text, seen] : s.seen)
        if (Has(text, fragment)) n += seen.normal + seen.error;
    ForUnindexed(s, [&](const LogLine& l) { n += Has(l.text, fragment); });
    return static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
}

bool Log::OpenFile(const std::string& path, size_t capBytes) {
    LogState& s = State();
    // The old file is closed first and `fd` stays -1 until the new one is open, so a failed open
    // leaves file output off.
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (path.empty()) return true;
    Rotate(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);  // whatever the umask
    s.fd = fd;
    s.fileBytes = 0;
    s.fileCap = capBytes;
    s.fileCapped = false;
    return true;
}

void Log::SetEcho(bool on) { State().echo = on; }

}  // namespace gw
