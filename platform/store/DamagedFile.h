// Moving a damaged save out of the way, so a fresh one can start without touching the
// player's bytes. The file keeps its folder and gains a dated suffix; SQLite's companion
// files (-wal, -shm, -journal) go with it, since a leftover log would be replayed into the
// fresh database.
#pragma once

#include <ctime>
#include <string>

namespace gw {

struct MoveAsideResult {
    std::string movedTo;  // the new name of the file; empty when it was not moved
    std::string error;    // why it, or a companion file, could not be moved; empty on success
    bool Ok() const { return error.empty(); }
};

/// Renames `path` (and its companions) to `<path>.damaged-YYYYMMDD-HHMMSS` in local time
/// of `when`, adding "-2", "-3"... when that name is taken. Never replaces an existing file.
MoveAsideResult MoveDamagedFileAside(const std::string& path, std::time_t when);

}  // namespace gw
