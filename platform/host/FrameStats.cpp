/*
 * Gathers frame durations and reduces them to one line of figures. FrameShown feeds two lists, the
 * frames past the warm-up and those among them that drew the scene, and Summary runs the same
 * lambda over both. The process's age is read from Linux's /proc once, at the first frame, while
 * peak memory is read when Summary runs. An unknown figure travels as -1 until Figure prints it.
 */
#include "platform/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <time.h>
#include <unistd.h>

namespace gw {
namespace {

/// The value at fraction `q` (0..1) of sorted `values`, nearest rank.
double Quantile(std::vector<double> values, double q) {
    // `values` must not be empty, which Summary checks before calling. With 10 values, q = 0.5
    // gives rank 5, so index 4; q = 0.99 gives ceil(9.9) = 10, the largest.
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(q * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

std::string Figure(double value, int decimals) {
    // The -1 for an unknown figure is still negative after Summary's factor of 1000.
    if (value < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

void FrameStats::FrameShown(double seconds, bool sceneDrawn) {
    if (first_) {
        first_ = false;
        firstFrameAge_ = ProcessAgeSeconds();
        return;  // the time before the first frame is start-up, not a frame
    }
    sinceFirst_ += seconds;
    // The sum already includes this frame: with a warm-up of 1 s, frames of 0.4 s are dropped at
    // 0.4 and 0.8 and kept from 1.2 on.
    if (sinceFirst_ <= warmUp_) return;
    frames_.push_back(seconds);
    if (sceneDrawn) sceneFrames_.push_back(seconds);
}

std::string FrameStats::Summary() const {
    std::ostringstream out;
    out << "frame-stats";
    const auto figures = [&out](const char* prefix, const std::vector<double>& frames) {
        const double median = frames.empty() ? -1 : Quantile(frames, 0.5);
        const double p99 = frames.empty() ? -1 : Quantile(frames, 0.99);
        double sum = 0;
        for (double f : frames) sum += f;
        const double mean = frames.empty() ? -1 : sum / double(frames.size());
        out << " " << prefix << "frames=" << frames.size() << " " << prefix << "median_ms=" << Figure(median * 1000, 2)
            << " " << prefix << "mean_ms=" << Figure(mean * 1000, 2)
            << " " << prefix << "fps=" << Figure(median > 0 ? 1 / median : -1, 1) << " " << prefix
            << "p99_ms=" << Figure(p99 * 1000, 2);
    };
    figures("", frames_);
    figures("scene_", sceneFrames_);
    out << " first_frame_ms=" << Figure(firstFrameAge_ * 1000, 0)
        << " peak_rss_mb=" << Figure(PeakResidentMegabytes(), 1);
    return out.str();
}

double FrameStats::ProcessAgeSeconds() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the
    // command name (field 2) may hold spaces, so count from its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Reads fields 3 to 21, leaving field 22 next. On a short line the stream fails, and so does
    // the read of `ticks` below.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long ticks = 0;
    timespec now{};
    if (!(fields >> ticks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double hz = double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(ticks) / hz;
}

double FrameStats::PeakResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    return -1;
}

}  // namespace gw
