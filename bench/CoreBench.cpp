// Engine loop costs: many live timed sequences, and a frame of many scripted objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Core.h"

namespace gw {
namespace {

// Loop never returns, so the number of live sequences holds steady while frames are timed.
class Waiter : public Script {
    GW_TYPE(Waiter)
public:
    static inline int64_t resumes = 0;
    Sequence Loop(double period) {
        for (;;) {
            co_await Wait(period);
            ++resumes;
        }
    }
};

class Spinner : public Script {
    GW_TYPE(Spinner)
public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

// 100,000 sequences on staggered waits (0.1 s to 2 s); reports the cost per resume.
void BM_StaggeredSequences(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    const int count = static_cast<int>(state.range(0));
    GameObject& host = world.CreateObject("host");
    Waiter& w = host.AddComponent<Waiter>();
    world.Tick(1.0 / 60);
    // Periods repeat every 1,000 sequences: i = 0 waits 0.1 s, i = 500 waits 1.05 s, i = 999 about
    // 1.998 s. With 100,000 sequences, 100 share each period.
    for (int i = 0; i < count; ++i) w.StartSequence(w.Loop(0.1 + 1.9 * (i % 1000) / 1000.0));
    // The counter is static and outlives each run of the benchmark, so it must be zeroed here to
    // count the timed frames alone.
    Waiter::resumes = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.Tick(1.0 / 60);
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(Waiter::resumes) / state.iterations());
    // The time is that of whole ticks, so frame overhead is spread over the resumes too. The floor
    // of 1 avoids dividing by zero when no wait ends in a short run.
    state.counters["ns/resume"] = spent.count() / static_cast<double>(std::max<int64_t>(1, Waiter::resumes));
    state.counters["live"] = static_cast<double>(world.LiveSequenceCount());
}
BENCHMARK(BM_StaggeredSequences)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One frame of 10,000 objects with one script each.
void BM_FrameOfScriptedObjects(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("o").AddComponent<Spinner>();
    // One untimed tick keeps first-frame work out of the figures.
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    // Counts one item per object per frame, giving a rate in objects per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfScriptedObjects)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gw
