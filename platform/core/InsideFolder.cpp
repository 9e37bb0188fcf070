/*
 * Resolves a file name against a folder and accepts it only if the real target is a regular file
 * within the real folder. Both paths are made canonical first, so links and ".." are gone before
 * they are compared.
 */
#include "platform/core/InsideFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace gw {

std::optional<std::string> ResolveInside(const std::string& folder, const std::string& relative,
                                         std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::canonical(folder.empty() ? "." : folder, ec);
    if (ec) {
        error = "the folder " + folder + " cannot be found";
        return std::nullopt;
    }
    const fs::path file = fs::canonical(base / relative, ec);
    if (ec) {
        error = "no such file";
        return std::nullopt;
    }
    // The file is inside when the base runs out first: "/a/b" against "/a/bc" stops at "b", so it
    // is refused.
    const auto [stop, unused] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (stop != base.end()) {
        error = "leads outside " + base.string() + " (to " + file.string() + ")";
        return std::nullopt;
    }
    if (fs::is_directory(file, ec)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(file, ec)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    return file.string();
}

}  // namespace gw
