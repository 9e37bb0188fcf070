/*
 * Swaps the scene of a World and remembers, in one SceneState per World, the active name, its load
 * number and the pending request. LoadScene only notes a name; at the end of the frame LoadPending
 * passes it to LoadSceneNow, which reads and checks the file before it destroys anything.
 * ReadBuildSettings stands apart: it reads the build file and touches no World.
 */
#include "platform/scene/SceneManager.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/SceneReader.h"

namespace gw {
namespace {

// The scene state of one World: what is loaded, what is asked for.
class SceneState : public WorldSystem {
  public:
    explicit SceneState(World& w) : world(w) {}
    World& world;
    std::string active;
    int activeId = 0;
    // Counts successful swaps and only goes up, so loading the same scene again still gives a new
    // activeId; the first load gets 1.
    int loads = 0;
    std::optional<std::string> pending;

    // A scene's repeated faults are told at a steady interval, even once they stop.
    void PumpEvents(double realNow) override { Log::SummariseDue(realNow); }
};

const SceneState* StateOf(const World& world) {
    return world.FindSystem<SceneState>();
}

void LoadPending(World& world) {
    SceneState& state = world.System<SceneState>();
    if (!state.pending) return;
    // The request is taken and cleared before loading. An Awake that calls LoadScene during the
    // load then finds nothing pending and queues a callback of its own; clearing afterwards would
    // lose its request.
    const std::string name = std::move(*state.pending);
    state.pending.reset();
    const LoadResult result = SceneManager::LoadSceneNow(world, name);
    if (!result) Log::Error("Scene \"" + name + "\" was not loaded: " + result.error);
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    World& world = World::Current();
    SceneState& state = world.System<SceneState>();
    // One callback serves all requests made before it runs: LoadScene("A") and then LoadScene("B")
    // queue it once, and it finds "B".
    const bool queued = state.pending.has_value();
    state.pending = name;
    if (!queued) world.AtEndOfFrame([&world] { LoadPending(world); });
}

void SceneManager::ReloadScene() {
    // This is the active scene, not the pending one: with "A" active, LoadScene("B") followed by
    // ReloadScene() loads "A" again.
    const std::string name = GetActiveSceneName();
    if (name.empty()) {
        Log::Error("ReloadScene: no scene is loaded");
        return;
    }
    LoadScene(name);
}

LoadResult SceneManager::LoadSceneNow(const std::string& name) {
    return LoadSceneNow(World::Current(), name);
}

LoadResult SceneManager::LoadSceneNow(World& world, const std::string& name) {
    // The name is checked before a path is built from it.
    if (!IsSafeAssetName(name)) return LoadResult::Fail("\"" + name + "\" is not a scene name");
    // The whole file is checked before the current scene goes away.
    const std::string path = Assets::ScenePath(name);
    const Loaded<std::string> text = Assets::ReadFile(path);
    const PlanResult plan = text ? SceneReader::Parse(*text.value, path) : PlanResult::Fail(text.error);
    if (!plan) return LoadResult::Fail(plan.error);
    // The last failure return is above, so the old scene is destroyed only once a complete plan is
    // at hand.
    world.DestroySceneObjects();
    Log::EndScene(world.realtime());
    SceneState& state = world.System<SceneState>();
    // Name and number are set before Instantiate, because an Awake that runs inside it may ask for
    // the active scene and must get the new one.
    state.active = name;
    state.activeId = ++state.loads;
    (*plan.value)->Instantiate(world, state.activeId);
    Log::Info("Loaded scene \"" + name + "\"");
    return {};
}

std::string SceneManager::GetActiveSceneName() {
    // Without a current World the answer is an empty name, so this may be called before one
    // exists.
    const World* world = World::CurrentOrNull();
    return world ? GetActiveSceneName(*world) : std::string();
}

std::string SceneManager::GetActiveSceneName(const World& world) {
    const SceneState* state = StateOf(world);
    return state ? state->active : std::string();
}

int SceneManager::GetActiveSceneId() {
    const World* world = World::CurrentOrNull();
    return world ? GetActiveSceneId(*world) : 0;
}

int SceneManager::GetActiveSceneId(const World& world) {
    const SceneState* state = StateOf(world);
    return state ? state->activeId : 0;
}

Loaded<BuildSettings> SceneManager::ReadBuildSettings() {
    using Result = Loaded<BuildSettings>;
    const std::string path = Assets::BuildSettingsPath();
    const Loaded<std::string> text = Assets::ReadFile(path);
    if (!text) return Result::Fail(text.error);
    // ParseSceneJson and CheckKeys report by throwing SceneFault; the catch below turns that into
    // a failed result, as for the other errors here.
    try {
        const Json doc = ParseSceneJson(*text.value, path);
        if (!doc.is_object())
            return Result::Fail(path + ": expected {\"firstScene\": \"<scene name>\"}");
        CheckKeys(doc, {"firstScene", "startupResource"}, path);
        if (!doc.contains("firstScene") || !doc["firstScene"].is_string())
            return Result::Fail(path + ": \"firstScene\" must name the scene the game starts in");
        BuildSettings settings;
        settings.firstScene = doc["firstScene"].get<std::string>();
        if (!IsSafeAssetName(settings.firstScene))
            return Result::Fail(path + ": \"" + settings.firstScene + "\" is not a scene name");
        // The key is optional; without it startupResource stays empty.
        if (doc.contains("startupResource")) {
            if (!doc["startupResource"].is_string() || !IsSafeAssetName(doc["startupResource"].get<std::string>()))
                return Result::Fail(path + ": \"startupResource\" must name a prefab in Resources/");
            settings.startupResource = doc["startupResource"].get<std::string>();
        }
        return {settings, {}};
    } catch (const SceneFault& e) {
        return Result::Fail(e.what());
    }
}

Loaded<std::string> SceneManager::FirstSceneName() {
    const Loaded<BuildSettings> settings = ReadBuildSettings();
    if (!settings.value) return Loaded<std::string>::Fail(settings.error);
    return {settings.value->firstScene, {}};
}

}  // namespace gw
