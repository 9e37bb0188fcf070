// SaveWriter: the thread that makes the saved data durable, so that the game's main thread
// never waits for the disk. On a connection of its own it folds the write-ahead log into the
// database file and syncs both (a passive checkpoint: the game's writes go on meanwhile).
// Used only by SaveStore; its errors are handed back as text for the main thread to log.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gw {

class SaveWriter {
  public:
    /// Opens its connection to the database at `path` (already checked and in WAL mode) and
    /// starts the thread; null and `error` filled when the connection cannot be had.
    static std::unique_ptr<SaveWriter> Start(const std::string& path, std::string* error);
    /// Finishes every save asked for, then stops.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Asks for every write committed so far to be made durable; returns the request's number.
    std::uint64_t RequestSave();
    /// Asks for the log to be folded in because it has grown, with nothing promised.
    void RequestFold();
    /// The last request's number.
    std::uint64_t RequestedSoFar() const;
    /// The highest request number whose writes are durable (0 when none is yet).
    std::uint64_t Durable() const;
    /// Waits until request `number` (at most the last one) has been worked on; true when
    /// its writes are durable.
    bool Wait(std::uint64_t number);
    /// Failures since the last call, each a sentence for the log.
    std::vector<std::string> TakeFailures();

  private:
    SaveWriter(sqlite3* db, std::string path);
    void Run();
    bool Fold(std::string* failure);

    sqlite3* db;
    const std::string path;
    bool folderSynced = false;  // touched by the thread only

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t requested = 0;  // the last request's number
    std::uint64_t finished = 0;   // every request up to this one has been worked on
    std::uint64_t durable = 0;    // every request up to this one is durable
    bool foldWanted = false;
    bool stopping = false;
    std::vector<std::string> failures;
    std::thread thread;  // last: starts once everything above is ready
};

}  // namespace gw
