// The real "GamePlay" scene for a benchmark, headless, opened as the game opens it: a
// fresh process state and saved data, the start-up resource first, then the scene with
// LevelSelection.LevelNO chosen. `Close` puts the process state back for the next run.
#pragma once

#include <string>

#include "Scenes/scripts/LevelSelection.h"
#include "platform/core/Core.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/Store.h"

namespace gw::bench {

/// Opens level `level` of the gameplay scene in `world`; an empty text, or what failed.
inline std::string OpenGamePlay(World& world, int level) {
    ResetProcessState();
    Log::SetEcho(false);
    PlayerPrefs::ResetForTests();
    sdk::Reset();
    Resources::ClearCache();
    Assets::SetRoot(GW_SOURCE_DIR);
    world.System<SdkSystem>();
    const Loaded<BuildSettings> build = SceneManager::ReadBuildSettings();
    if (!build.value) return build.error;
    groundworks::LevelSelection::LevelNO = level;
    if (!build.value->startupResource.empty())
        if (Ref<Prefab> startup = Resources::Load(build.value->startupResource)) Instantiate(startup);
    const LoadResult loaded = SceneManager::LoadSceneNow(world, "GamePlay");
    return loaded ? std::string() : loaded.error;
}

/// After the world is gone: the saved data and the SDKs as they were.
inline void CloseGamePlay() {
    sdk::Reset();
    PlayerPrefs::ResetForTests();
    Assets::SetRoot("");
}

}  // namespace gw::bench
