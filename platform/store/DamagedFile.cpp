/*
 * Renames a damaged save and its companions to a dated name that nothing else holds. A candidate
 * name is used only if its companion names are free too; then the main file moves first and the
 * companions follow. The helpers report through errno, which decides between trying the next
 * number and giving up.
 */
#include "platform/store/DamagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gw {
namespace {

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kMaxAttempts = 1000;

// lstat does not follow links, so a dangling symbolic link still counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A rename that fails with EEXIST rather than replace the target.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Some file systems cannot refuse a replacing rename; look first instead.
    if (Exists(to)) {
        // Makes this path report a taken name just as renameat2 does, since the caller goes on to
        // the next name only on EEXIST.
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CompanionsFree(const std::string& target) {
    for (const char* suffix : kCompanions)
        if (Exists(target + suffix)) return false;
    return true;
}

std::string Failure(const std::string& from, const std::string& to) {
    return "cannot move \"" + from + "\" to \"" + to + "\": " + std::strerror(errno);
}

// Runs once the main file has moved. Absent companions are skipped, and the first failure ends the
// loop, leaving the later ones where they were.
std::string MoveCompanions(const std::string& path, const std::string& target) {
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (Exists(from) && !RenameNoReplace(from, target + suffix))
            return Failure(from, target + suffix);
    }
    return {};
}

}  // namespace

MoveAsideResult MoveDamagedFileAside(const std::string& path, std::time_t when) {
    const std::string base = path + ".damaged-" + Stamp(when);
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (!CompanionsFree(target)) continue;
        if (!RenameNoReplace(path, target)) {
            if (errno == EEXIST) continue;
            return {{}, Failure(path, target)};
        }
        // A companion failure gives both a new name and an error, so Ok() is false although the
        // main file has moved.
        return {target, MoveCompanions(path, target)};
    }
    return {{}, "no free name to move \"" + path + "\" to beside " + base};
}

}  // namespace gw
