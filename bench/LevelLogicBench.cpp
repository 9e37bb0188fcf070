// The scripts' logic of a gameplay level (FixedUpdate, Update, sequences, delayed calls,
// LateUpdate, OnGUI) against the physics step of the same frames, read from the World's
// frame profile. The real "GamePlay" scene, headless, opened as the game opens it: the
// start-up resource first, then the scene with LevelSelection.LevelNO chosen.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GamePlayScene.h"
#include "bench/Goals.h"

namespace gw {
namespace {

void BM_LevelLogic(benchmark::State& state) {
    {
        World world;
        if (const std::string error = bench::OpenGamePlay(world, static_cast<int>(state.range(0))); !error.empty())
            return state.SkipWithError(error.c_str());
        constexpr double kFrame = 1.0 / 60;
        for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // past the start-up and the first ads' loading

        int64_t scriptNs = 0, physicsNs = 0, fixedSteps = 0;
        for (auto _ : state) {
            world.Tick(kFrame);
            const FrameProfile& p = world.LastFrameProfile();
            scriptNs += p.ScriptNs();
            physicsNs += p[FrameStep::FixedStep];
            fixedSteps += p.fixedSteps;
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["scripts ns/frame"] = static_cast<double>(scriptNs) / frames;
        state.counters["physics ns/frame"] = static_cast<double>(physicsNs) / frames;
        state.counters["fixed steps/frame"] = static_cast<double>(fixedSteps) / frames;
        state.counters["objects"] = static_cast<double>(world.Objects().size());
        world.DestroySceneObjects();
    }
    bench::CloseGamePlay();
}
// 6,000 frames: 100 s of play, well inside the level's 15-minute countdown.
BENCHMARK(BM_LevelLogic)->Arg(2)->Arg(9)->Iterations(6000)->Unit(benchmark::kMicrosecond);

bench::Goal LevelGoal(int level) {
    const std::string run = "BM_LevelLogic/" + std::to_string(level) + "/iterations:6000";
    return {.what = "the scripts' logic in level " + std::to_string(level) + " vs its physics step (time per frame)",
            .figureRun = run, .figureCounter = "scripts ns/frame",
            .referenceRun = run, .referenceCounter = "physics ns/frame",
            .unit = "ns", .goal = "<= 0.5x the physics step",
            .met = [](double f, double r) { return r > 0 && f / r <= 0.5; }};
}
[[maybe_unused]] const bool kLevelGoals = bench::AddGoal(LevelGoal(2)) && bench::AddGoal(LevelGoal(9));

}  // namespace
}  // namespace gw
