#include "platform/host/GameHost.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/host/Automation.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/Store.h"

namespace gw {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    const double end = world_ ? world_->realtime() : 0.0;
    world_.reset();  // scripts may still write saved data while they go
    Log::EndScene(end);
    PlayerPrefs::Use(nullptr);
}

int GameHost::Start(const Options& options, const HostPaths& paths, std::string& error) {
    const DataFolderResult data = DataFolder::Init(options.dataDir);
    if (!data.Ok()) {
        error = data.error;
        return 2;
    }
    if (!Log::OpenFile((std::filesystem::path(data.path) / "player.log").string()))
        Log::Error("Could not write the log file in " + data.path);

    std::string storeError;
    store_ = SaveStore::Open(DataFolder::PrefsFile(), &storeError);
    if (store_) PlayerPrefs::Use(store_.get());
    else Log::Error("Saved data is not available this run (" + storeError + "); nothing will be kept");

    sdk::SetDataFolder(data.path);
    const std::filesystem::path sdkSettings = std::filesystem::path(data.path) / "sdk-settings.json";
    if (std::filesystem::exists(sdkSettings)) sdk::LoadSettings(sdkSettings.string());

    const Loaded<std::string> root = FindAssetRoot(options.assets, paths.sourceAssets, paths.installAssets);
    if (!root.value) {
        error = root.error;
        return 2;
    }
    Assets::SetRoot(*root.value);

    world_ = std::make_unique<World>();
    world_->System<SdkSystem>();

    const Loaded<BuildSettings> build = SceneManager::ReadBuildSettings();
    if (!build.value) {
        error = build.error;
        return 2;
    }
    std::string scene = build.value->firstScene;
    if (options.scene) {
        // Starting elsewhere boots as the game does: the start-up resource comes first.
        scene = *options.scene;
        if (!build.value->startupResource.empty())
            if (Ref<Prefab> startup = Resources::Load(build.value->startupResource)) Instantiate(startup);
    }
    const LoadResult loaded = SceneManager::LoadSceneNow(*world_, scene);
    if (!loaded) {
        error = loaded.error;
        return 2;
    }
    return 0;
}

// Headless, nobody sees the pictures: the frame is built only when asked for.
void GameHost::StopBuildingFrames() { world_->System<RenderSystem>().SetBuildsFrames(false); }

int GameHost::RunHeadless(const Options& options) {
    StopBuildingFrames();
    long long limit = -1;
    if (options.frames) limit = *options.frames;
    else if (options.seconds) limit = std::llround(*options.seconds / kStep);
    for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
        world_->Tick(kStep);
        if (Application::QuitRequested()) break;
    }
    return 0;
}

int GameHost::RunScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "groundworks: cannot read the script " << path << "\n";
        return 2;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string error;
    const std::vector<ScriptLine> lines = ParseScript(source.str(), error);
    if (!error.empty()) {
        std::cerr << path << ": " << error << "\n";
        return 2;
    }
    StopBuildingFrames();
    AutomationRunner runner(*world_, [this](double s) { world_->Tick(s); }, std::cout, std::cerr);
    return runner.Run(lines).exitCode;
}

}  // namespace gw
