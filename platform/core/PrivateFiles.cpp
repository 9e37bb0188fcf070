/*
 * Creates folders and files with owner-only modes, setting the mode again after creation because
 * the umask can remove bits from the one asked for.
 */
#include "platform/core/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace gw {

std::error_code CreatePrivateFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path made;
    for (const fs::path& part : fs::absolute(folder, ec).lexically_normal()) {
        made /= part;
        // A trailing slash yields an empty last part, and the root needs no making.
        if (part.empty() || part == made.root_path()) continue;
        if (::mkdir(made.c_str(), 0700) == 0) {
            ::chmod(made.c_str(), 0700);  // the umask may have taken more away
            continue;
        }
        if (errno != EEXIST) return {errno, std::generic_category()};
    }
    return ec;
}

bool CreatePrivateFile(const std::string& file) {
    // O_EXCL makes the check and the creation one step, so an existing file is not opened or
    // changed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

}  // namespace gw
