// A forked process that writes a stream of values into a save until it is killed, and
// reports through a pipe each write as soon as the store has returned from it, and each
// save as soon as the store has reported it complete.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/store/SaveStore.h"

namespace gw::test {

/// Write number `n` of the stream: which key gets which value. Keys are overwritten often,
/// texts are long enough to spread over many pages, and every 50th write is followed by Save().
struct WriteStep {
    std::string key;
    PrefValue value;
};
WriteStep StepFor(std::int32_t n);

class ChildWriter {
  public:
    /// Starts a child writing steps `first`, `first + 1`, ... into `file`; with `powerCuts`
    /// through the power-cut simulation (PowerCutVfs.h).
    ChildWriter(const std::string& file, std::int32_t first, bool powerCuts = false);
    ~ChildWriter();

    /// Waits until `count` writes have been reported; false when the child died first.
    bool WaitForWrites(int count);
    /// SIGKILLs the child and collects what it reported; the last completed step number
    /// (`first - 1` when none).
    std::int32_t KillAndCollect();
    /// The last step that a save reported complete covers (`first - 1` when none).
    std::int32_t SavedThrough() const { return savedThrough; }

  private:
    bool ReadReport();

    pid_t pid = -1;
    int reports = -1;  // read end of the pipe
    std::int32_t last;
    std::int32_t savedThrough;
};

/// PRAGMA integrity_check of the file, "ok" when sound.
std::string IntegrityCheck(const std::string& file);

}  // namespace gw::test
