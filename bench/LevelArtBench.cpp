// The art each gameplay level draws: the triangles of every mesh its frame hands to the
// renderer (the renderer draws every enabled mesh; nothing is culled before it), and how
// long its models and textures take to read from disk, cold. The real "GamePlay" scene,
// headless, opened as the game opens it with LevelSelection.LevelNO chosen.
//
// The read time is the level's own share: each model file placed under its level root
// or outside every level root (what every level shows) read and turned into meshes
// afresh, and each picture its drawn materials use decoded afresh, with the decoder the
// game uses. Uploading them to the graphics card is not in it (that is the window's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "bench/GamePlayScene.h"
#include "bench/Goals.h"
#include "platform/render/Render.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Model.h"

namespace gw {
namespace {

constexpr int kLevels = 10;
constexpr double kTriangleBudget = 200000;
constexpr double kReadBudgetMs = 1000;

// The model files a level places: instances under its root "level<N>", or under no
// level root at all. Objects name their parent by "parent" or sit in "children".
std::set<std::string> LevelModels(const nlohmann::json& scene, int level) {
    std::map<std::string, std::string> parentOf;
    std::map<std::string, std::string> modelOf;
    auto walk = [&](auto&& self, const nlohmann::json& list, const std::string& parent) -> void {
        for (const nlohmann::json& o : list) {
            const std::string id = o.value("id", "");
            const std::string up = o.contains("parent") ? o["parent"].get<std::string>() : parent;
            if (!up.empty()) parentOf[id] = up;
            if (o.contains("prefab") && IsModelName(o["prefab"].get<std::string>())) modelOf[id] = o["prefab"];
            if (o.contains("children")) self(self, o["children"], id);
        }
    };
    walk(walk, scene["objects"], "");
    std::set<std::string> models;
    for (const auto& [id, model] : modelOf) {
        std::string at = id, root;
        for (int guard = 0; guard < 200; ++guard) {
            // An id inside an instance ("truck0Model/WheelFL") hangs under the instance.
            auto it = parentOf.find(at);
            if (it == parentOf.end()) {
                const size_t slash = at.rfind('/');
                if (slash == std::string::npos) break;
                at = at.substr(0, slash);
                continue;
            }
            at = it->second;
            if (at.rfind("level", 0) == 0 && at.size() <= 7) root = at;
        }
        if (root.empty() || root == "level" + std::to_string(level)) models.insert(model);
    }
    return models;
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_LevelArt(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::ifstream in(std::string(GW_SOURCE_DIR) + "/Scenes/GamePlay.scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, true, true);
    const std::set<std::string> models = LevelModels(scene, level);
    {
        World world;
        if (const std::string error = bench::OpenGamePlay(world, level); !error.empty())
            return state.SkipWithError(error.c_str());
        for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);  // the level is switched on by now

        const RenderFrame frame = world.System<RenderSystem>().BuildFrame();
        double triangles = 0;
        std::set<std::string> pictures;
        for (const MeshDraw& draw : frame.meshes) {
            if (draw.mesh) triangles += static_cast<double>(draw.mesh->indices.size() / 3);
            for (const auto& material : draw.materials)
                if (material)
                    for (const std::string& slot : material->Slots())
                        if (Ref<Texture> t = material->GetTexture(slot); t.TryGet() && t.TryGet()->name.ends_with(".png"))
                            pictures.insert(t.TryGet()->name);
        }
        for (const ParticleDraw& p : frame.particles) triangles += 2.0 * static_cast<double>(p.sprites.size());

        double readMs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (const std::string& model : models) benchmark::DoNotOptimize(ReadModel(Assets::ModelFolder(), model));
            for (const std::string& picture : pictures) {
                int w = 0, h = 0, channels = 0;
                const std::string path = std::string(GW_SOURCE_DIR) + "/Resources/Textures/" + picture;
                unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
                benchmark::DoNotOptimize(pixels);
                stbi_image_free(pixels);
            }
            readMs += Ms(start);
        }
        state.counters["triangles"] = triangles;
        state.counters["meshes"] = static_cast<double>(frame.meshes.size());
        state.counters["models"] = static_cast<double>(models.size());
        state.counters["pictures"] = static_cast<double>(pictures.size());
        state.counters["read ms"] = readMs / static_cast<double>(state.iterations());
        world.DestroySceneObjects();
    }
    bench::CloseGamePlay();
}
BENCHMARK(BM_LevelArt)->DenseRange(0, kLevels - 1)->Iterations(3)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kLevelArtGoals = [] {
    for (int level = 0; level < kLevels; ++level) {
        const std::string run = "BM_LevelArt/" + std::to_string(level) + "/iterations:3";
        const std::string name = "level index " + std::to_string(level);
        bench::AddGoal({.what = name + ": triangles drawn", .figureRun = run, .figureCounter = "triangles",
                        .referenceValue = kTriangleBudget, .referenceName = "the budget", .unit = "triangles",
                        .goal = "<= 200,000", .met = [](double f, double r) { return f <= r; }});
        bench::AddGoal({.what = name + ": its models and textures read cold", .figureRun = run,
                        .figureCounter = "read ms", .referenceValue = kReadBudgetMs, .referenceName = "the budget",
                        .unit = "ms", .goal = "< 1 s", .met = [](double f, double r) { return f < r; }});
    }
    return true;
}();

}  // namespace
}  // namespace gw
