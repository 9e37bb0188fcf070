/*
 * Sums one frame's step times and prints the statistics of a whole run. Table copies one figure
 * per frame into a shared buffer, has Percentile pick the median and the 99th percentile from it,
 * and repeats this for each step, for the scripts' share and for the whole frame. With no frames
 * recorded the rows show zeros.
 */
#include "platform/core/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace gw {
namespace {

struct StepRow {
    const char* name;
    int number;
};
// Rows must follow the order of FrameStep, which indexes them. A number repeats where one step is
// split into parts.
constexpr std::array<StepRow, kFrameStepCount> kSteps{{
    {"clocks", 1},
    {"FixedUpdate", 2},
    {"fixed step (physics, triggers)", 2},
    {"events", 3},
    {"Start", 4},
    {"Update", 5},
    {"sequences", 6},
    {"delayed calls", 6},
    {"LateUpdate", 7},
    {"OnGUI", 8},
    {"present", 8},
    {"end of frame", 9},
}};

// The smallest sample with at least `share` of the samples at or below it (nearest rank).
double Percentile(std::vector<int64_t>& samples, double share) {
    if (samples.empty()) return 0;
    const auto ranked = static_cast<size_t>(std::ceil(share * static_cast<double>(samples.size())));
    // Ranks count from 1, indexes from 0. The median of 4 samples has rank 2, index 1, the lower
    // of the middle two; p99 of 10 has ceil(9.9) = 10, the largest.
    const size_t rank = std::clamp<size_t>(ranked, 1, samples.size()) - 1;
    // Reorders the samples, which is harmless because Table refills the buffer for each row.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return static_cast<double>(samples[rank]) * 1e-6;
}

}  // namespace

const char* FrameStepName(FrameStep step) { return kSteps[static_cast<size_t>(step)].name; }

int64_t FrameProfile::Total() const {
    int64_t total = 0;
    for (int64_t v : ns) total += v;
    return total;
}

int64_t FrameProfile::ScriptNs() const {
    using S = FrameStep;
    return (*this)[S::FixedUpdate] + (*this)[S::Update] + (*this)[S::Sequences] + (*this)[S::DelayedCalls] +
           (*this)[S::LateUpdate] + (*this)[S::OnGUI];
}

std::string FrameProfileLog::Table() const {
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "Frame profile over %zu frames (ms per frame)\n", frames_.size());
    out += line;
    std::snprintf(line, sizeof line, "%-4s %-32s %10s %10s\n", "step", "part", "median", "p99");
    out += line;
    std::vector<int64_t> samples(frames_.size());
    auto row = [&](const char* number, const char* name, const std::function<int64_t(const FrameProfile&)>& of) {
        std::transform(frames_.begin(), frames_.end(), samples.begin(), of);
        const double median = Percentile(samples, 0.5);
        const double p99 = Percentile(samples, 0.99);
        std::snprintf(line, sizeof line, "%-4s %-32s %10.4f %10.4f\n", number, name, median, p99);
        out += line;
    };
    for (size_t i = 0; i < kFrameStepCount; ++i) {
        const std::string number = std::to_string(kSteps[i].number);
        row(number.c_str(), kSteps[i].name, [i](const FrameProfile& f) { return f.ns[i]; });
    }
    row("", "scripts' logic", [](const FrameProfile& f) { return f.ScriptNs(); });
    // Totals are taken per frame before ranking, so this row need not equal the sum of the medians
    // above.
    row("", "whole frame", [](const FrameProfile& f) { return f.Total(); });
    return out;
}

}  // namespace gw
