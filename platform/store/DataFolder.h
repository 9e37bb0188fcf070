// DataFolder: where the player's saved data (and the log) live.
// An explicit folder (from --data-dir) wins; otherwise $XDG_DATA_HOME/groundworks, otherwise
// $HOME/.local/share/groundworks. The folder is created with its parents (0700, for the
// player alone) and must be writable.
#pragma once

#include <optional>
#include <string>

namespace gw {

struct DataFolderResult {
    std::string path;   // the folder, absolute; empty on failure
    std::string error;  // why no folder could be had; empty on success
    bool Ok() const { return error.empty(); }
};

class DataFolder {
  public:
    /// Resolves, creates and checks the folder; on success Path() returns it from then on.
    static DataFolderResult Init(const std::optional<std::string>& explicitFolder = std::nullopt);
    /// The folder of the last successful Init(); empty before one.
    static const std::string& Path();
    /// The saved data file, `<data>/prefs.db`; empty before a successful Init().
    static std::string PrefsFile();
};

}  // namespace gw
