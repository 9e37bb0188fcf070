#include "platform/store/SaveWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace gw {
namespace {

// A fold stops short while the game is in the middle of a read; it is tried again this
// often, for at most this long, before the save is reported as failed.
constexpr auto kRetryPause = std::chrono::milliseconds(1);
constexpr auto kRetryFor = std::chrono::seconds(2);

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Flushes the folder entry of a newly created file, which syncing the file alone does not.
bool SyncFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::unique_ptr<SaveWriter> SaveWriter::Start(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A first read opens the write-ahead log on this connection; until then a checkpoint
    // would find no log and do nothing.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL; SELECT count(*) FROM sqlite_schema",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<SaveWriter>(new SaveWriter(db, path));
}

SaveWriter::SaveWriter(sqlite3* db, std::string path)
    : db(db), path(std::move(path)), thread([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
    sqlite3_close_v2(db);
}

std::uint64_t SaveWriter::RequestSave() {
    std::uint64_t number;
    {
        std::lock_guard lock(mutex);
        number = ++requested;
    }
    changed.notify_all();
    return number;
}

void SaveWriter::RequestFold() {
    {
        std::lock_guard lock(mutex);
        if (foldWanted) return;
        foldWanted = true;
    }
    changed.notify_all();
}

std::uint64_t SaveWriter::RequestedSoFar() const {
    std::lock_guard lock(mutex);
    return requested;
}

std::uint64_t SaveWriter::Durable() const {
    std::lock_guard lock(mutex);
    return durable;
}

bool SaveWriter::Wait(std::uint64_t number) {
    std::unique_lock lock(mutex);
    number = std::min(number, requested);  // a number not given yet: the last one
    changed.wait(lock, [&] { return finished >= number; });
    return durable >= number;
}

std::vector<std::string> SaveWriter::TakeFailures() {
    std::lock_guard lock(mutex);
    return std::exchange(failures, {});
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return requested > finished || foldWanted || stopping; });
        // Stopping with no save asked for: closing the store folds the log in anyway.
        if (requested == finished && (stopping || !foldWanted)) return;
        // Every write committed before this point is covered by requests up to `target`.
        const std::uint64_t target = requested;
        const bool promised = target > finished;
        foldWanted = false;
        lock.unlock();
        std::string failure;
        const bool ok = Fold(&failure);
        lock.lock();
        if (promised) {
            finished = target;
            if (ok) durable = target;
            else failures.push_back(failure);
        }
        changed.notify_all();
    }
}

// A passive checkpoint copies the log into the file, syncing the log first and the file
// after; it has covered everything once it has copied every frame of the log it found.
bool SaveWriter::Fold(std::string* failure) {
    const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
    for (;;) {
        int logFrames = -1;
        int copiedFrames = -1;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE,
                                                 &logFrames, &copiedFrames);
        const int primary = rc & 0xff;
        if (rc == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames) break;
        const bool hopeless = rc == SQLITE_OK ? logFrames < 0 : primary != SQLITE_BUSY;
        if (hopeless || std::chrono::steady_clock::now() >= giveUp) {
            *failure = "Saved data: could not make " + Quoted(path) + " durable: " +
                       (rc != SQLITE_OK ? sqlite3_errmsg(db)
                        : logFrames < 0 ? "the write-ahead log is not open"
                                        : "the log could not all be copied into the file");
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    if (!folderSynced) folderSynced = SyncFolder(path);
    return true;
}

}  // namespace gw
