// Reading a scene file of n objects: the whole check (ids, parents, levels, components,
// fields) against parsing the same text with nlohmann-json alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/Goals.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneReader.h"

namespace gw {
namespace {

// n objects: a root, then groups of ten (an object and nine children), each with a text.
std::string SceneOf(int n) {
    std::string text = R"({"objects": [ {"id": "root", "components": [{"type": "Canvas"}]})";
    for (int i = 1; i < n; ++i) {
        const std::string id = "o" + std::to_string(i);
        const std::string parent = i % 10 == 1 ? "root" : "o" + std::to_string(i - (i - 1) % 10);
        text += R"(, {"id": ")" + id + R"(", "parent": ")" + parent +
                R"(", "transform": {"position": [1, 2, 3]}, "components": [{"type": "Text", "fields": {"text": "label )" +
                std::to_string(i) + R"("}}]})";
    }
    return text + "]}";
}

void BM_ReadScene(benchmark::State& state) {
    Log::SetEcho(false);
    const std::string text = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PlanResult plan = SceneReader::Parse(text, "bench.scene.json");
        if (!plan) state.SkipWithError(plan.error.c_str());
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_ReadScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NlohmannParseOnly(benchmark::State& state) {
    const std::string text = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_NlohmannParseOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

GW_BENCH_GOAL(sceneRead, {
    .what = "reading and checking a scene file of 100,000 objects",
    .figureRun = "BM_ReadScene/100000/real_time",
    .referenceRun = "BM_NlohmannParseOnly/100000/real_time",
    .referenceName = "nlohmann-json parsing the same text, nothing checked", .unit = "ns",
    .goal = "<= 1 s and <= 3x the bare parse",
    .met = [](double f, double r) { return f <= 1e9 && f <= 3 * r; } });

}  // namespace
}  // namespace gw
