// Sets the process umask for a test's lifetime, and reads back permission bits.
#pragma once

#include <sys/stat.h>

#include <string>

namespace gw::test {

class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous;
};

/// The permission bits of `path` (not following a link); -1 when it is not there.
inline int PermissionsOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

}  // namespace gw::test
