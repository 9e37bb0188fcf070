// SceneManager: loads scenes by name on the current World. A load asked for during a
// frame happens at the end of that frame: the current scene's objects are destroyed
// (objects kept alive stay, with their running sequences), then the new scene's objects
// are made and all wake before any starts. A scene that fails to load leaves the
// current one running and logs why.
#pragma once

#include <string>

#include "platform/scene/LoadResult.h"

namespace gw {

class World;

/// The build's settings, from Scenes/build.json.
struct BuildSettings {
    std::string firstScene;       // the scene the game starts in
    std::string startupResource;  // the prefab the first scene instantiates at start-up; empty: none
};

class SceneManager {
  public:
    /// Loads Scenes/<name>.scene.json at the end of this frame; the last request of a
    /// frame wins. Code after the call goes on.
    static void LoadScene(const std::string& name);
    /// Loads the active scene again at the end of this frame: fresh objects, Awake again.
    static void ReloadScene();
    /// Loads at once (the host's first scene); the error names file, object and field.
    static LoadResult LoadSceneNow(const std::string& name);
    static LoadResult LoadSceneNow(World& world, const std::string& name);
    /// The name of the scene loaded last; empty before the first.
    static std::string GetActiveSceneName();
    static std::string GetActiveSceneName(const World& world);
    /// The number of the active scene's load (GameObject::sceneId); 0 before the first.
    static int GetActiveSceneId();
    static int GetActiveSceneId(const World& world);
    /// The scene the game starts in, from Scenes/build.json ({"firstScene": "Splash"}).
    static Loaded<std::string> FirstSceneName();
    /// Every build setting; a game started in another scene instantiates the startup
    /// resource itself, as its first scene would have.
    static Loaded<BuildSettings> ReadBuildSettings();
};

}  // namespace gw
