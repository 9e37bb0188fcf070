#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/PrivateFiles.h"

namespace gw {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::ofstream file;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Normal, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.lines.push_back({level, std::string(text)});
    const char* prefix = level == LogLevel::Error ? "[error] " : "";
    if (s.echo) std::cerr << prefix << text << '\n';
    if (s.file.is_open()) s.file << prefix << text << '\n' << std::flush;
}

const std::vector<LogLine>& Log::Captured() { return State().lines; }
void Log::ClearCapture() { State().lines.clear(); }

bool Log::Contains(std::string_view fragment) { return CountContaining(fragment) > 0; }

bool Log::ContainsError(std::string_view fragment) {
    for (const LogLine& l : State().lines)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::CountContaining(std::string_view fragment) {
    int n = 0;
    for (const LogLine& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    CreatePrivateFile(path);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetEcho(bool on) { State().echo = on; }

}  // namespace gw
