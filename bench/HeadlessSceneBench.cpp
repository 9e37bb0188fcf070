// Headless play of a real gameplay level as the headless host runs it, with the content
// the coming levels bring: thousands of static props, hundreds of loose boxes at rest.
// (The peak memory of the whole executable is bench/headless_memory.sh.)
#include <benchmark/benchmark.h>

#include <string>

#include "Goals.h"
#include "Scenes/scripts/LevelSelection.h"
#include "platform/core/Core.h"
#include "platform/host/GameHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Render.h"
#include "tests/support/TempDir.h"

namespace gw {
namespace {

constexpr int kLevel = 2;
constexpr double kSettleSeconds = 4;  // loose boxes land and come to rest before timing
// Five minutes of play: well inside the level's 15-minute countdown, which would end the
// level (and stop its clock) if a run went on past it.
constexpr int kTimedFrames = 5 * 60 * 60;

// A level on a data folder of its own, so that saved data never leaks between runs.
struct HeadlessLevel {
    test::TempDir data;
    GameHost host;
    bool ok = false;

    HeadlessLevel() {
        ResetProcessState();
        Log::SetEcho(false);
        groundworks::LevelSelection::LevelNO = kLevel;
        Options options;
        options.headless = true;
        options.scene = "GamePlay";
        options.dataDir = data.path;
        options.assets = GW_SOURCE_DIR;
        std::string error;
        ok = host.Start(options, HostPaths{GW_SOURCE_DIR, ""}, error) == 0;
        host.world().Tick(GameHost::kStep);  // the level starts
    }
    World& world() { return host.world(); }
    GameObject& Box(Transform* parent, const Vec3& at, float size) {
        GameObject& o = world().CreateObject("Prop", parent);
        o.transform().SetPosition(at);
        MeshFilter& f = o.AddComponent<MeshFilter>();
        f.mesh = Mesh::Find("Cube");
        f.size = Vec3(size);
        o.AddComponent<MeshRenderer>().sharedMaterials.Add(Material::Find("solid:orange"));
        o.AddComponent<BoxCollider>().size = Vec3(size);
        return o;
    }
    void Run(double seconds) {
        Options run;
        run.frames = std::llround(seconds / GameHost::kStep);
        host.RunHeadless(run);
    }
    // Frames through the headless host's own loop, a second of them at a time.
    void Time(benchmark::State& state) {
        Options second;
        second.frames = kFramesPerBatch;
        while (state.KeepRunningBatch(kFramesPerBatch)) host.RunHeadless(second);
    }
    static constexpr int kFramesPerBatch = 60;
};

// Simulated seconds per wall second (the runs use real time).
void Report(benchmark::State& state, World& world) {
    if (world.timeScale() != 1) return state.SkipWithError("the level stopped during the run");
    state.counters["x realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * GameHost::kStep,
                                                      benchmark::Counter::kIsRate);
}

// Static props in rows along the site's far edge, a few under each parent (as a
// model's pieces are), each with a mesh and a solid collider.
void BM_HeadlessLevelStaticMeshes(benchmark::State& state) {
    HeadlessLevel level;
    if (!level.ok) return state.SkipWithError("the gameplay level did not load");
    const int count = static_cast<int>(state.range(0));
    Transform* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 8 == 0) group = &level.world().CreateObject("PropGroup").transform();
        level.Box(group, Vec3(-95.0f + float(i / 100), 0.4f, -60.0f + 1.2f * float(i % 100)), 0.8f);
    }
    level.Run(1);
    level.Time(state);
    Report(state, level.world());
}
BENCHMARK(BM_HeadlessLevelStaticMeshes)->Arg(4000)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames)->UseRealTime();

// Loose boxes on the ground in a grid, each its own dynamic body, settled before timing.
void BM_HeadlessLevelRestingBodies(benchmark::State& state) {
    HeadlessLevel level;
    if (!level.ok) return state.SkipWithError("the gameplay level did not load");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        level.Box(nullptr, Vec3(60.0f + 2.0f * float(i % 16), 0.5f, -30.0f + 2.0f * float(i / 16)), 1.0f)
            .AddComponent<Rigidbody>()
            .mass = 20;
    level.Run(kSettleSeconds);
    level.Time(state);
    Report(state, level.world());
}
BENCHMARK(BM_HeadlessLevelRestingBodies)->Arg(250)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames)->UseRealTime();

// The level as it is, for comparison.
void BM_HeadlessLevel(benchmark::State& state) {
    HeadlessLevel level;
    if (!level.ok) return state.SkipWithError("the gameplay level did not load");
    level.Run(1);
    level.Time(state);
    Report(state, level.world());
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames)->UseRealTime();


}  // namespace
}  // namespace gw

GW_BENCH_GOAL(headlessStaticMeshes, {
    .what = "headless level 2 with 4,000 extra static meshes",
    .figureRun = "BM_HeadlessLevelStaticMeshes/4000/iterations:18000/real_time", .figureCounter = "x realtime",
    .referenceValue = 200, .referenceName = "the goal", .unit = "x real time", .goal = ">= 200x",
    .met = [](double f, double r) { return f >= r; } });

GW_BENCH_GOAL(headlessRestingBodies, {
    .what = "headless level 2 with 250 extra resting dynamic bodies",
    .figureRun = "BM_HeadlessLevelRestingBodies/250/iterations:18000/real_time", .figureCounter = "x realtime",
    .referenceValue = 200, .referenceName = "the goal", .unit = "x real time", .goal = ">= 200x",
    .met = [](double f, double r) { return f >= r; } });
