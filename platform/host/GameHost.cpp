/*
 * Brings the engine up in a fixed order and then drives the world in one of four headless ways:
 * plainly, by the autopilot, from a recording or from a script. Start must have returned 0 before
 * a run, since the runs use world_ without checking it. Autoplay and replay are two halves of one
 * check: the first can write inputs and a hash of the world per game second, and the second
 * applies those inputs before the same ticks and compares the hashes. Exit status 2 means that
 * something could not be read, written or started; a replay that differs gives 1.
 */
#include "platform/host/GameHost.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/core/Core.h"
#include "platform/host/Automation.h"
#include "platform/host/Autopilot.h"
#include "platform/host/Replay.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneJson.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/Store.h"
#include "platform/host/PlayerSettings.h"

namespace gw {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    // Read before the world goes, because the log is closed with the world's last time. The world
    // is reset by hand so that it also goes before profile_, to which it was given a plain
    // pointer.
    const double end = world_ ? world_->realtime() : 0.0;
    world_.reset();  // scripts may still write saved data while they go
    Log::EndScene(end);
    // Members are destroyed after this body, so store_ still exists here and PlayerPrefs lets go
    // of it first.
    PlayerPrefs::Use(nullptr);
}

// The data folder comes first because the log, the saved data and the SDK settings all live in it.
// A log or store that will not open is only reported; a missing data folder, asset root, build
// settings or scene ends the start with 2.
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
    Texture::SetFolder(*root.value + "/" + kTextureFolder);
    PlayerSettings::ApplySaved();  // the language, the UI scale, the effects' volume, the controls
    if (options.headless)
        Application::SetUrlOpener([](const std::string& url) {
            Log::Info("Opened " + url + " (headless: recorded, no browser started)");
            return true;
        });

    world_ = std::make_unique<World>();
    if (options.profile) {
        // The host owns the log and the world gets only a pointer, so ReportProfile can read the
        // table after the run.
        profile_ = std::make_unique<FrameProfileLog>();
        world_->SetProfileLog(profile_.get());
    }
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
        // With no start-up resource named, or one that does not load, the scene is loaded without
        // it.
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
    // A negative limit means no limit. A frame count wins over seconds, which are rounded to whole
    // steps: 2.5 s at 1/60 s gives 150 frames.
    long long limit = -1;
    if (options.frames) limit = *options.frames;
    else if (options.seconds) limit = std::llround(*options.seconds / kStep);
    for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
        world_->Tick(kStep);
        // Checked after the tick, so the frame in which the game quits is still completed.
        if (Application::QuitRequested()) break;
    }
    return 0;
}

int GameHost::RunAutoplay(const Options& options) {
    std::ofstream file;
    // Built on `file`, which is declared first and therefore outlives it.
    std::optional<Recorder> recorder;
    if (options.record) {
        file.open(*options.record);
        if (!file) {
            std::cerr << "groundworks: cannot write the recording " << *options.record << "\n";
            return 2;
        }
        recorder.emplace(file);
    }
    StopBuildingFrames();
    Autopilot pilot(*world_, options.level, std::cout, recorder ? &*recorder : nullptr);
    SecondHasher hasher;
    long long frames = 0;
    const auto began = std::chrono::steady_clock::now();
    while (true) {
        // Set before the pilot acts, so that what it records carries the number of the tick about
        // to run; RunReplay applies inputs at that same point.
        if (recorder) recorder->SetFrame(frames);
        if (!pilot.Step() || Application::QuitRequested()) break;
        world_->Tick(kStep);
        ++frames;
        // Without a recording there is nothing to hash for, so the world is not hashed at all.
        if (!recorder) continue;
        for (const auto& [second, hash] : hasher.AfterTick(*world_)) {
            recorder->Hash(second, hash);
            std::cout << "hash " << second << ' ' << HashText(hash) << '\n';
        }
    }
    if (recorder) recorder->End();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("autoplay: %.1f game seconds in %.2f s of wall time (%.0fx)\n", frames * kStep, wall,
                frames * kStep / std::max(wall, 1e-9));
    return pilot.ExitCode();
}

int GameHost::RunReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "groundworks: cannot read the recording " << path << "\n";
        return 2;
    }
    Recording recording;
    std::string error;
    if (!ReadRecording(in, recording, error)) {
        std::cerr << path << ": " << error << "\n";
        return 2;
    }
    StopBuildingFrames();
    SecondHasher hasher;
    long long last = 0;
    for (long long frame = 0; frame < recording.end; ++frame) {
        // A frame may hold several inputs or none. One that cannot be applied is reported and
        // playback goes on; the hashes decide whether that mattered.
        const auto [from, to] = recording.inputs.equal_range(frame);
        for (auto it = from; it != to; ++it)
            if (!ApplyInput(*world_, it->second, &error))
                std::cerr << "replay: frame " << frame << ": " << it->second.kind << " " << it->second.target << ": " << error << "\n";
        world_->Tick(kStep);
        for (const auto& [second, hash] : hasher.AfterTick(*world_)) {
            std::cout << "hash " << second << ' ' << HashText(hash) << '\n';
            last = second;
            // A second without a recorded hash is printed but not compared. The first difference
            // ends the run.
            const auto want = recording.hashes.find(second);
            if (want != recording.hashes.end() && want->second != hash) {
                std::cout << "replay: differs from its recording at game second " << second << std::endl;
                return 1;
            }
        }
    }
    // Matching so far is not enough: if the recording's last hash is for second 30 and playback
    // reached only 28, the two seconds never compared count as a difference.
    if (!recording.hashes.empty() && recording.hashes.rbegin()->first > last) {
        std::cout << "replay: ended at game second " << last << ", the recording went on to "
                  << recording.hashes.rbegin()->first << std::endl;
        return 1;
    }
    std::cout << "replay: matches its recording over " << last << " game seconds" << std::endl;
    return 0;
}

void GameHost::ReportProfile(std::ostream& out) const {
    if (profile_) out << profile_->Table();
}

int GameHost::RunScript(const std::string& path) {
    std::string source;
    if (!ReadTextFile(path, source)) {
        std::cerr << "groundworks: cannot read the script " << UnreadableFile(path) << "\n";
        return 2;
    }
    std::string error;
    const std::vector<ScriptLine> lines = ParseScript(source, error);
    if (!error.empty()) {
        std::cerr << path << ": " << error << "\n";
        return 2;
    }
    StopBuildingFrames();
    // The runner gets a function to move time on, so it chooses the length of each step itself
    // instead of using kStep.
    AutomationRunner runner(*world_, [this](double s) { world_->Tick(s); }, std::cout, std::cerr);
    return runner.Run(lines).exitCode;
}

}  // namespace gw
