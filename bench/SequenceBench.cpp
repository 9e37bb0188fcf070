// Resuming timed sequences against two event-loop timer libraries doing the same work:
// 100,000 timers on staggered periods of 0.1 s to 2 s, each re-armed from the clock as
// it fires, the clock moving 1/60 s a frame. BM_StaggeredSequences (CoreBench.cpp) is
// the figure; these are its references.
#include <benchmark/benchmark.h>
#include <uv.h>

#include <asio/basic_waitable_timer.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Goals.h"

namespace gw {
namespace {

constexpr int kFramesPerSecond = 60;

double StaggeredPeriod(int i) { return 0.1 + 1.9 * (i % 1000) / 1000.0; }

// ---- Asio: basic_waitable_timer (what steady_timer is) on a clock the benchmark moves.

struct FrameClock {
    using rep = int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<FrameClock>;
    static constexpr bool is_steady = true;
    static inline time_point current{};
    static time_point now() noexcept { return current; }
};
// The reactor is never asked to sleep: poll() only runs what is due on FrameClock.
struct NoSleep {
    static FrameClock::duration to_wait_duration(const FrameClock::duration&) { return {}; }
    static FrameClock::duration to_wait_duration(const FrameClock::time_point&) { return {}; }
};
using FrameTimer = asio::basic_waitable_timer<FrameClock, NoSleep>;

struct AsioWaiter {
    FrameTimer timer;
    FrameClock::duration period;
    int64_t* fired;
    void Arm() {
        timer.expires_after(period);
        timer.async_wait([this](const std::error_code& ec) {
            if (ec) return;
            ++*fired;
            Arm();
        });
    }
};

void BM_AsioSteadyTimers(benchmark::State& state) {
    // Single-threaded use, so the io_context is told to take no locks: Asio at its best.
    asio::io_context io(ASIO_CONCURRENCY_HINT_UNSAFE);
    const int count = static_cast<int>(state.range(0));
    FrameClock::current = {};
    int64_t fired = 0;
    std::vector<std::unique_ptr<AsioWaiter>> waiters;
    for (int i = 0; i < count; ++i) {
        auto period = std::chrono::duration_cast<FrameClock::duration>(std::chrono::duration<double>(StaggeredPeriod(i)));
        waiters.push_back(std::make_unique<AsioWaiter>(AsioWaiter{FrameTimer(io), period, &fired}));
        waiters.back()->Arm();
    }
    const auto frame = std::chrono::nanoseconds(1'000'000'000 / kFramesPerSecond);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FrameClock::current += frame;
        io.poll();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
    state.counters["ns/resume"] = fired ? spent.count() / static_cast<double>(fired) : 0;
    io.stop();
    waiters.clear();
}
BENCHMARK(BM_AsioSteadyTimers)->Arg(100'000)->Unit(benchmark::kMillisecond);

// ---- libuv: its loop reads the real monotonic clock at the start of every uv_run, and
// its time cannot be set from outside. So each frame really waits 1/60 s (not timed),
// then one uv_run(UV_RUN_NOWAIT) fires what is due and is timed; its periods are whole
// milliseconds, libuv's resolution.

struct UvWaiter {
    uv_timer_t timer;
    uint64_t periodMs;
    int64_t* fired;
};

void OnUvTimer(uv_timer_t* t) {
    auto* w = static_cast<UvWaiter*>(t->data);
    ++*w->fired;
    uv_timer_start(t, OnUvTimer, w->periodMs, 0);
}

void BM_LibuvTimers(benchmark::State& state) {
    uv_loop_t loop;
    uv_loop_init(&loop);
    const int count = static_cast<int>(state.range(0));
    int64_t fired = 0;
    std::vector<std::unique_ptr<UvWaiter>> waiters;
    for (int i = 0; i < count; ++i) {
        auto w = std::make_unique<UvWaiter>();
        w->periodMs = static_cast<uint64_t>(StaggeredPeriod(i) * 1000.0 + 0.5);
        w->fired = &fired;
        uv_timer_init(&loop, &w->timer);
        w->timer.data = w.get();
        uv_timer_start(&w->timer, OnUvTimer, w->periodMs, 0);
        waiters.push_back(std::move(w));
    }
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::nanoseconds(1'000'000'000 / kFramesPerSecond);
    auto next = Clock::now() + frame;
    // Two seconds of frames first, untimed: every timer has then fired once and the
    // periods are spread as in the sequences' run.
    for (int f = 0; f < 2 * kFramesPerSecond; ++f, next += frame) {
        std::this_thread::sleep_until(next);
        uv_run(&loop, UV_RUN_NOWAIT);
    }
    fired = 0;
    double timed = 0;  // seconds inside uv_run
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += frame;
        const auto begin = Clock::now();
        uv_run(&loop, UV_RUN_NOWAIT);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        timed += seconds;
    }
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
    state.counters["ns/resume"] = fired ? timed * 1e9 / static_cast<double>(fired) : 0;
    for (auto& w : waiters) uv_close(reinterpret_cast<uv_handle_t*>(&w->timer), nullptr);
    uv_run(&loop, UV_RUN_NOWAIT);
    uv_loop_close(&loop);
}
// 180 timed frames: three seconds of real time.
BENCHMARK(BM_LibuvTimers)->Arg(100'000)->UseManualTime()->Iterations(180)->Unit(benchmark::kMillisecond);

bench::Goal TimerGoal(const char* library, const char* referenceRun) {
    return {.what = std::string("resuming a timed sequence, 100,000 staggered waits, vs ") + library,
            .figureRun = "BM_StaggeredSequences/100000", .figureCounter = "ns/resume",
            .referenceRun = referenceRun, .referenceCounter = "ns/resume",
            .unit = "ns", .goal = "<= 50 ns and >= 5x faster",
            .met = [](double f, double r) { return f <= 50 && r / f >= 5; }};
}
[[maybe_unused]] const bool kTimerGoals =
    bench::AddGoal(TimerGoal("Asio steady_timer", "BM_AsioSteadyTimers/100000")) &&
    bench::AddGoal(TimerGoal("libuv timers", "BM_LibuvTimers/100000/iterations:180/manual_time"));

}  // namespace
}  // namespace gw
