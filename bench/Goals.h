// Goals: a benchmark figure set against a reference measured in the same run.
//
// A goal names the run that gives the figure and the run (or fixed value) it is
// compared with. After every benchmark has run, the goals are worked out from the
// runs' counters, printed, and appended as JSON lines to the goals file
// ($GW_BENCH_GOALS, default `bench-goals.jsonl`), which `gw_bench_table` prints as the
// table `make bench` shows. Measurements made outside this program (a window, a whole
// executable) add their rows with `gw_bench_goal`.
#pragma once

#include <functional>
#include <string>

namespace gw::bench {

struct Goal {
    std::string what;              // what is measured, as the table shows it
    std::string figureRun;         // run name, e.g. "BM_StaggeredSequences/100000"
    std::string figureCounter;     // counter of that run; empty = real time per iteration, ns
    std::string referenceRun;      // run name of the reference; empty = referenceValue
    std::string referenceCounter;  // counter of the reference run; empty = real time, ns
    double referenceValue = 0;     // the reference when no run gives it
    std::string referenceName;     // how the table names the reference; default its run
    std::string unit;              // unit of figure and reference
    std::string goal;              // the goal in words, e.g. "<= 50 ns and >= 5x faster"
    std::function<bool(double figure, double reference)> met;
};

/// Registers a goal; call from a static initialiser (GW_BENCH_GOAL).
bool AddGoal(Goal goal);

/// One row of the goals file.
struct GoalRow {
    std::string what;
    double figure = 0;
    std::string unit;
    double reference = 0;
    std::string referenceName;
    std::string goal;
    bool met = false;
    bool measured = true;  // false when a run it needs did not run (filtered out, failed)
};

/// Appends a row to the goals file.
void AppendRow(const GoalRow& row);
/// The goals file: $GW_BENCH_GOALS or "bench-goals.jsonl".
std::string GoalsPath();

}  // namespace gw::bench

#define GW_BENCH_GOAL(name, ...) \
    [[maybe_unused]] static const bool gw_bench_goal_##name = ::gw::bench::AddGoal(::gw::bench::Goal __VA_ARGS__)
