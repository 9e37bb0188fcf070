/*
 * Forks a child that writes numbered steps into a save without end, while the parent follows its
 * progress through a pipe. A step's key and value depend on its number alone, so the parent can
 * work out what a killed child had written. WaitForWrites reads reports while the child runs;
 * KillAndCollect ends it first and then drains the pipe, which still holds what was sent before
 * the kill.
 */
#include "ChildWriter.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <utility>

#include "PowerCutVfs.h"
#include "platform/core/Log.h"

namespace gw::test {
namespace {

constexpr int kSaveEvery = 50;

bool Report(int fd, std::int32_t n) {
    // Four bytes are below PIPE_BUF, so a report lands in the pipe whole or not at all, even when
    // the kill comes here.
    return ::write(fd, &n, sizeof n) == sizeof n;
}

// Reports write n as its own number, and a completed save covering writes up to n as -n.
[[noreturn]] void WriteUntilKilled(const std::string& file, std::int32_t first, bool powerCuts,
                                   int reportFd) {
    Log::SetEcho(false);
    if (powerCuts) InstallPowerCutVfs();
    std::unique_ptr<SaveStore> store = SaveStore::Open(file, nullptr);
    // _exit skips the exit handlers and buffered output that the fork copied from the parent.
    if (!store) ::_exit(2);
    std::deque<std::pair<std::uint64_t, std::int32_t>> saving;  // save number, last write
    for (std::int32_t n = first;; ++n) {
        const WriteStep step = StepFor(n);
        bool ok = false;
        if (const auto* i = std::get_if<std::int32_t>(&step.value))
            ok = store->SetInt(step.key, *i);
        if (const auto* f = std::get_if<float>(&step.value)) ok = store->SetFloat(step.key, *f);
        if (const auto* s = std::get_if<std::string>(&step.value))
            ok = store->SetString(step.key, *s);
        if (!ok || !Report(reportFd, n)) ::_exit(3);
        // Saves may finish after later writes: write 50 queues its save with 50, and -50 goes out
        // on the first pass that finds that save complete.
        for (; !saving.empty() && store->Saved(saving.front().first); saving.pop_front())
            if (!Report(reportFd, -saving.front().second)) ::_exit(3);
        if (n % kSaveEvery == 0) saving.emplace_back(store->Save(), n);
    }
}

}  // namespace

// Step 7 writes Username7 with a text ending in 1507 z's. The remainder by 4 fixes the key's
// prefix and so its type.
WriteStep StepFor(std::int32_t n) {
    switch (n % 4) {
        case 0:
            return {"TotalCash", n};
        case 1:
            return {"Level" + std::to_string(n % 10), n};
        case 2:
            return {"Music" + std::to_string(n % 7), static_cast<float>(n) * 0.25f};
        default:
            return {"Username" + std::to_string(n % 13),
                    "it's \"" + std::to_string(n) + "\" " + std::string(1500 + n % 900, 'z')};
    }
}

ChildWriter::ChildWriter(const std::string& file, std::int32_t first, bool powerCuts)
    : last(first - 1), savedThrough(first - 1) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        WriteUntilKilled(file, first, powerCuts, fds[1]);
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now, so reading meets end of file once the child is
    // dead instead of waiting forever.
    reports = fds[0];
}

ChildWriter::~ChildWriter() {
    if (pid > 0) KillAndCollect();
    if (reports >= 0) ::close(reports);
}

bool ChildWriter::ReadReport() {
    std::int32_t n = 0;
    if (::read(reports, &n, sizeof n) != sizeof n) return false;
    if (n < 0) savedThrough = -n;
    else last = n;
    return true;
}

bool ChildWriter::WaitForWrites(int count) {
    for (const std::int32_t until = last + count; last < until;)
        if (!ReadReport()) return false;
    return true;
}

std::int32_t ChildWriter::KillAndCollect() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    while (reports >= 0 && ReadReport()) {
    }
    return last;
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without SQLITE_OPEN_CREATE a missing file gives "cannot open", not a new empty database that
    // would pass the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = stmt && sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

}  // namespace gw::test
