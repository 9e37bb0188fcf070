/*
 * Builds the paths of scenes, prefabs and settings from one process-wide data folder, and reads
 * text files only from inside it. SetRoot belongs before the path methods, as they put the folder
 * in front at the moment of the call; a path built under an earlier root may no longer pass
 * ReadFile.
 */
#include "platform/scene/Assets.h"

#include <filesystem>
#include <system_error>

#include "platform/core/InsideFolder.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneJson.h"

namespace gw {
namespace {

std::string& RootDir() {
    static std::string root;
    return root;
}

// With root "data", folder "Scenes", name "Town" and suffix ".scene.json" this gives
// "data/Scenes/Town.scene.json". With an empty root the path starts at the folder and is relative.
std::string Under(std::string_view folder, std::string_view name, std::string_view suffix) {
    std::string path = RootDir().empty() ? std::string() : RootDir() + "/";
    path.append(folder).append("/").append(name).append(suffix);
    return path;
}

bool IsDir(const std::string& path) {
    // Taking an error code makes a missing or unreadable path answer false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool HoldsGameData(const std::string& dir) {
    return !dir.empty() && IsDir(dir + "/Scenes");
}

}  // namespace

void Assets::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Trailing slashes are gone by now, and ReadFile counts on that: it expects the separating
    // slash right after the root.
    RootDir() = std::move(dir);
    AssetRegistry::SetDataRoot(RootDir());
    Resources::ClearCache();
}

const std::string& Assets::Root() {
    return RootDir();
}

std::string Assets::ScenePath(std::string_view name) {
    return Under("Scenes", name, ".scene.json");
}
std::string Assets::PrefabPath(std::string_view name) {
    return Under("Resources", name, ".prefab.json");
}
std::string Assets::ModelFolder() {
    return AssetRegistry::ResourceFolder("Models");
}
std::string Assets::BuildSettingsPath() {
    return Under("Scenes", "build", ".json");
}

Loaded<std::string> Assets::ReadFile(const std::string& path) {
    const std::string& root = RootDir();
    // The slash is checked as well as the letters: with root "data", the path "data2/x" begins the
    // same but is turned away.
    const bool under = root.empty() || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                        path[root.size()] == '/');
    if (!under) return Loaded<std::string>::Fail(path + ": not a path in the data folder " + root);
    std::string why;
    const auto real = ResolveInside(root, root.empty() ? path : path.substr(root.size() + 1), why);
    if (!real) return Loaded<std::string>::Fail(path + ": " + why);
    std::string text;
    if (!ReadTextFile(*real, text)) return Loaded<std::string>::Fail(path + ": cannot be read");
    return {std::move(text), {}};
}

Loaded<std::string> FindAssetRoot(std::optional<std::string> override, std::string sourceDir,
                                  std::string installDir) {
    // A given override is final. Falling back to the other folders would hide a mistyped path
    // behind data from elsewhere.
    if (override) {
        if (!IsDir(*override))
            return Loaded<std::string>::Fail("--assets \"" + *override + "\": no such folder");
        if (!HoldsGameData(*override))
            return Loaded<std::string>::Fail("--assets \"" + *override +
                                             "\": the folder has no Scenes/ folder");
        return {*override, {}};
    }
    if (HoldsGameData(sourceDir)) return {sourceDir, {}};
    if (HoldsGameData(installDir)) return {installDir, {}};
    return Loaded<std::string>::Fail("the game's data (Scenes/, Resources/) is neither in \"" +
                                     sourceDir + "\" nor in \"" + installDir +
                                     "\"; pass --assets DIR");
}

}  // namespace gw
