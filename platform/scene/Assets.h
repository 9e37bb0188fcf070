// Assets: where the game's data lives (the folder holding Scenes/ and Resources/) and
// how a scene or prefab name becomes a file path. Names are checked before they reach
// the file system, so a name from an automation script cannot leave the data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"  // IsSafeAssetName
#include "platform/scene/LoadResult.h"

namespace gw {

class Assets {
  public:
    /// Sets the folder holding Scenes/ and Resources/ (also forgets cached prefabs).
    static void SetRoot(std::string dir);
    /// The data folder; empty means the working directory.
    static const std::string& Root();
    /// Root()/Scenes/<name>.scene.json
    static std::string ScenePath(std::string_view name);
    /// Root()/Resources/<name>.prefab.json
    static std::string PrefabPath(std::string_view name);
    /// Root()/Resources/Models, where model files (.glb, .gltf) are read from.
    static std::string ModelFolder();
    /// Root()/Scenes/build.json
    static std::string BuildSettingsPath();
    /// The text of a file named by one of the paths above. It must be a file that stays
    /// inside the data folder once links are followed; otherwise the error names the path
    /// and why ("no such file", "is a folder, not a file", "leads outside ...").
    static Loaded<std::string> ReadFile(const std::string& path);
};

/// The data folder for the executable: `override` (--assets DIR) when given, else
/// `sourceDir` when it holds Scenes/ (a build run from its tree), else `installDir`
/// (an installed copy). A missing folder is an error that says which and why.
Loaded<std::string> FindAssetRoot(std::optional<std::string> override, std::string sourceDir,
                                  std::string installDir);

}  // namespace gw
