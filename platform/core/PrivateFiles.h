// The player's data is the player's alone: folders and files made for it are readable and
// writable by their owner only (0700 and 0600), whatever the umask. Folders and files that
// already exist are left as they are.
#pragma once

#include <string>
#include <system_error>

namespace gw {

/// Creates `folder` and every missing folder above it, each 0700. An empty error means
/// nothing stood in the way; whether what was already there is a folder is the caller's
/// to check.
std::error_code CreatePrivateFolders(const std::string& folder);

/// Creates `file` empty and 0600 when nothing is there yet; false when it could not be made
/// (the caller's own open of it then says why).
bool CreatePrivateFile(const std::string& file);

}  // namespace gw
