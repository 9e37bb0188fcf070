/*
 * Chooses the data folder, creates it, proves it can be written and remembers it for the process.
 * Init runs Locate, then Prepare, and stores the path only when both succeed, so a failed call
 * leaves the earlier folder in force. Path and PrefsFile merely read what Init stored.
 */
#include "platform/store/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/PrivateFiles.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "groundworks";
constexpr const char* kPrefsFileName = "prefs.db";

std::string& CurrentPath() {
    static std::string path;
    return path;
}

// The XDG rules: an unset, empty or relative variable is ignored.
std::optional<fs::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

// Only names the folder and creates nothing. An explicit folder that cannot be used is an error;
// it does not fall back to the environment.
DataFolderResult Locate(const std::optional<std::string>& explicitFolder) {
    std::error_code ec;
    if (explicitFolder) {
        if (explicitFolder->empty()) return {{}, "the data folder given is empty"};
        const fs::path absolute = fs::absolute(*explicitFolder, ec);
        if (ec) return {{}, "data folder \"" + *explicitFolder + "\": " + ec.message()};
        // Made absolute against the working directory of this moment, so a later change of
        // directory does not matter: "saves/../data" under /home/u becomes /home/u/data.
        return {absolute.lexically_normal().string(), {}};
    }
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"))
        return {(*xdg / kAppFolder).lexically_normal().string(), {}};
    if (auto home = AbsoluteEnv("HOME"))
        return {(*home / ".local/share" / kAppFolder).lexically_normal().string(), {}};
    return {{}, "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir"};
}

std::string Problem(const std::string& folder, const std::string& what) {
    return "data folder \"" + folder + "\" " + what;
}

// Writing a scratch file is the only honest test: permission bits say nothing about
// read-only mounts, and root ignores them.
std::string ProbeWritable(const std::string& folder) {
    // mkstemp writes the real name over the X's in this string, which the unlink below then needs.
    std::string probe = folder + "/.write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return Problem(folder, std::string("is not writable: ") + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

DataFolderResult Prepare(const std::string& folder) {
    std::error_code ec = CreatePrivateFolders(folder);
    if (ec) return {{}, Problem(folder, "cannot be created: " + ec.message())};
    // On an error is_directory returns false, so a path that cannot be examined is refused as
    // well.
    if (!fs::is_directory(folder, ec)) return {{}, Problem(folder, "is not a folder")};
    if (std::string error = ProbeWritable(folder); !error.empty()) return {{}, error};
    return {folder, {}};
}

}  // namespace

DataFolderResult DataFolder::Init(const std::optional<std::string>& explicitFolder) {
    DataFolderResult result = Locate(explicitFolder);
    if (result.Ok()) result = Prepare(result.path);
    if (result.Ok()) CurrentPath() = result.path;
    return result;
}

const std::string& DataFolder::Path() {
    return CurrentPath();
}

std::string DataFolder::PrefsFile() {
    // Without the empty check the result would be "/prefs.db", in the root folder.
    return CurrentPath().empty() ? std::string() : CurrentPath() + "/" + kPrefsFileName;
}

}  // namespace gw
