/*
 * Wraps SQLite's default file system so that each named file has a second one beside it holding
 * only what has been synced. Calls pass through to the real file system; writes and truncations
 * are also queued per file name, and a successful sync replays that queue onto the `.synced` file.
 * CopyWhatAPowerCutLeaves then copies the `.synced` files. The queues are shared by all handles
 * under one mutex and last until UninstallPowerCutVfs clears them.
 */
#include "PowerCutVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace gw::test {
namespace {

namespace fs = std::filesystem;

// A write or a truncation not yet synced. Syncing one handle syncs the whole file, whichever
// handle (or thread) wrote it, so they are kept per file name.
struct Unsynced {
    // With truncate set this is the new length of the file, not a position in it.
    sqlite3_int64 offset;
    std::string bytes;  // empty with truncate set
    bool truncate = false;
};

struct Record {
    std::vector<Unsynced> unsynced;
};

std::mutex recordsMutex;
// Guarded by recordsMutex. That a name has an entry also tells Open that its `.synced` file is
// already set up and must not be replaced.
std::map<std::string, Record> records;
std::atomic<bool> failSyncs{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs simulated;

std::string SyncedName(const std::string& name) {
    return name + ".synced";
}

// SQLite allocates szOsFile raw bytes per handle and passes them as sqlite3_file*, so `base` must
// stay first for the casts to hold. No constructor runs on that memory, which is why Open fills in
// the fields and `name` is a plain pointer, freed in Close.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* name;  // null for files without a name (temporary)
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

void Note(sqlite3_file* f, Unsynced change) {
    File* file = reinterpret_cast<File*>(f);
    if (!file->name) return;
    std::lock_guard lock(recordsMutex);
    records[*file->name].unsynced.push_back(std::move(change));
}

// Applies the unsynced changes to the record: they are on the disk now.
void Keep(const std::string& name) {
    std::lock_guard lock(recordsMutex);
    Record& record = records[name];
    const int fd = ::open(SyncedName(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // The order matters: a truncation to 0 followed by 4 bytes at offset 0 leaves 4 bytes, the
    // reverse leaves none.
    for (const Unsynced& change : record.unsynced) {
        if (change.truncate) {
            [[maybe_unused]] const int rc = ::ftruncate(fd, change.offset);
        } else {
            [[maybe_unused]] const ssize_t n =
                ::pwrite(fd, change.bytes.data(), change.bytes.size(), change.offset);
        }
    }
    ::close(fd);
    record.unsynced.clear();
}

int Close(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->name;
    file->name = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const int rc = Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    // Queued only once the real file took the write. The bytes are copied, since SQLite may reuse
    // its buffer after this call.
    if (rc == SQLITE_OK) Note(f, {offset, std::string(static_cast<const char*>(data), amount)});
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    if (rc == SQLITE_OK) Note(f, {size, {}, true});
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    // Returns before Keep, so the queue stays as it is and the next sync that succeeds covers
    // these changes too.
    if (failSyncs) return SQLITE_IOERR_FSYNC;
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    File* file = reinterpret_cast<File*>(f);
    if (rc == SQLITE_OK && file->name) Keep(*file->name);
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// The leading 3 tells SQLite that the shared-memory entries (version 2) and Fetch and Unfetch
// (version 3) may be called. They forward directly, so the real file's table has to provide them
// as well.
const sqlite3_io_methods kMethods = {
    3,         Close,     Read,        Write,        Truncate,   Sync,        FileSize,
    Lock,      Unlock,    CheckReservedLock,         FileControl, SectorSize, DeviceCharacteristics,
    ShmMap,    ShmLock,   ShmBarrier,  ShmUnmap,     Fetch,      Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The real file system's handle lies directly behind this struct, in the space
    // InstallPowerCutVfs adds to szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = nullptr;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // Null methods tell SQLite that there is nothing to close for this handle.
        f->pMethods = nullptr;
        return rc;
    }
    // Temporary files would not outlast a power cut, so they keep a null name, and Note and Sync
    // then record nothing for them.
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE)) {
        file->name = new std::string(name);
        std::lock_guard lock(recordsMutex);
        // The file as first found counts as synced: the test starts from it.
        if (records.emplace(*file->name, Record{}).second) {
            std::error_code ec;
            fs::remove(SyncedName(*file->name), ec);
            if (fs::exists(*file->name))
                fs::copy_file(*file->name, SyncedName(*file->name), ec);
        }
    }
    f->pMethods = &kMethods;
    return SQLITE_OK;
}

// A deletion counts as durable at once, without a sync. The map entry stays, so a file created
// again under this name starts with nothing synced instead of being copied as first found.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = real->xDelete(real, name, syncDir);
    std::lock_guard lock(recordsMutex);
    records[name].unsynced.clear();
    std::error_code ec;
    fs::remove(SyncedName(name), ec);
    return rc;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}

void CopyIfThere(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Removed first because copy_file refuses an existing target, and so that no older copy
    // remains when `from` does not exist.
    fs::remove(to, ec);
    if (fs::exists(from)) fs::copy_file(from, to, ec);
}

}  // namespace

void InstallPowerCutVfs() {
    // Looked up only once: after the registration below the default is `simulated` itself, and
    // wrapping that would make Open call itself.
    if (!real) real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real entries that are not replaced below, such as those for time and
    // randomness.
    simulated = *real;
    simulated.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    simulated.zName = "power-cut";
    simulated.pNext = nullptr;
    simulated.xOpen = Open;
    simulated.xDelete = Delete;
    simulated.xAccess = Access;
    simulated.xFullPathname = FullPathname;
    sqlite3_vfs_register(&simulated, 1);
}

void UninstallPowerCutVfs() {
    sqlite3_vfs_unregister(&simulated);
    if (real) sqlite3_vfs_register(real, 1);
    // Leaves the next installation with working syncs; clearing the records makes it take each
    // file afresh as its starting point.
    failSyncs = false;
    std::lock_guard lock(recordsMutex);
    records.clear();
}

void FailSyncs(bool on) {
    failSyncs = on;
}

void CopyWhatAPowerCutLeaves(const std::string& file, const std::string& copy) {
    CopyIfThere(SyncedName(file), copy);
    CopyIfThere(SyncedName(file + "-wal"), copy + "-wal");
    std::error_code ec;
    // SQLite rebuilds the -shm index from the log, and one left from an earlier copy would
    // describe a different log.
    fs::remove(copy + "-shm", ec);
}

}  // namespace gw::test
