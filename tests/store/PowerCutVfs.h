// A power cut, simulated: an SQLite file system over the real one that keeps beside each
// file what a power cut would leave of it, its bytes as of its last sync (`<file>.synced`).
// Writes since then are what the cut loses. Syncs can also be made to fail.
#pragma once

#include <string>

namespace gw::test {

/// Makes the simulation the default file system of this process: every store opened from
/// now on goes through it. A file's record starts as the file is when first opened.
void InstallPowerCutVfs();
/// Goes back to the real file system.
void UninstallPowerCutVfs();
/// The simulation for as long as it lives.
struct PowerCutVfsInstalled {
    PowerCutVfsInstalled() { InstallPowerCutVfs(); }
    ~PowerCutVfsInstalled() { UninstallPowerCutVfs(); }
};
/// While on, every sync fails with an I/O error and records nothing.
void FailSyncs(bool on);
/// Puts what a power cut now would leave of `file` and its write-ahead log at `copy` (and
/// `copy`-wal), as a fresh copy that the real file system can open.
void CopyWhatAPowerCutLeaves(const std::string& file, const std::string& copy);

}  // namespace gw::test
