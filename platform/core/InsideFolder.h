// InsideFolder: a file named by the game's data (a scene, a prefab, a texture) must stay
// inside its folder once every symbolic link is followed.
#pragma once

#include <optional>
#include <string>

namespace gw {

/// The real path of `folder`/`relative`, following every link, when it names an existing
/// regular file inside the real `folder` (compared part by part, so "/a/bc" is not
/// inside "/a/b"). Otherwise none, with `error` saying why: "no such file", "is a
/// folder, not a file", "leads outside <folder> (to <target>)".
std::optional<std::string> ResolveInside(const std::string& folder, const std::string& relative,
                                         std::string& error);

}  // namespace gw
