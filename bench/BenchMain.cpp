// The benchmark program's main: runs every benchmark with the console reporter, then
// works out the registered goals from the runs and writes their rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "Goals.h"

namespace gw::bench {

std::vector<Goal>& Registered();

namespace {

// Keeps each run's figures: real time per iteration (ns) and its counters. With
// repetitions the median stands for the run.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double realNs = 0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            // Aggregates come after their repetitions, so the median overwrites them.
            Figures f;
            const double iters = run.iterations > 0 ? static_cast<double>(run.iterations) : 1.0;
            f.realNs = run.real_accumulated_time * 1e9 / iters;
            for (const auto& [key, counter] : run.counters) f.counters[key] = counter.value;
            figures_[run.run_name.str()] = std::move(f);
        }
    }

    std::optional<double> Value(const std::string& run, const std::string& counter) const {
        auto it = figures_.find(run);
        if (it == figures_.end()) return std::nullopt;
        if (counter.empty()) return it->second.realNs;
        auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end()) return std::nullopt;
        return c->second;
    }

private:
    std::map<std::string, Figures> figures_;
};

}  // namespace
}  // namespace gw::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    gw::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const gw::bench::Goal& g : gw::bench::Registered()) {
        gw::bench::GoalRow row;
        row.what = g.what;
        row.unit = g.unit;
        row.goal = g.goal;
        row.referenceName = !g.referenceName.empty() ? g.referenceName
                            : g.referenceRun.empty() ? std::string("fixed")
                                                     : g.referenceRun;
        const auto figure = reporter.Value(g.figureRun, g.figureCounter);
        const auto reference = g.referenceRun.empty() ? std::optional<double>(g.referenceValue)
                                                      : reporter.Value(g.referenceRun, g.referenceCounter);
        if (!figure || !reference) {
            row.measured = false;  // filtered out or failed: the table says "not run"
        } else {
            row.figure = *figure;
            row.reference = *reference;
            row.met = g.met && g.met(*figure, *reference);
        }
        gw::bench::AppendRow(row);
    }
    return 0;
}
