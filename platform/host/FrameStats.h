// FrameStats: how the window's frames went, for `groundworks --frame-stats`: the time
// from one frame to the next (median, as frames per second, and the 99th percentile), for
// all frames and for those that drew the 3D scene (a loading screen, a fade or a panel
// over the whole screen leaves the scene out and takes a fraction of the time, so the
// figures of all frames together flatter a level's view),
// how long after the process started the first frame was on screen, and the process's
// peak memory.
#pragma once

#include <string>
#include <vector>

namespace gw {

class FrameStats {
public:
    /// Frames in the first `warmUpSeconds` after the first one are left out of the
    /// percentiles: they load the scene's pictures and meshes.
    explicit FrameStats(double warmUpSeconds = 1.0) : warmUp_(warmUpSeconds) {}

    /// Call after each frame's picture is on screen, with the real time since the last and
    /// whether the frame drew the 3D scene.
    void FrameShown(double seconds, bool sceneDrawn = false);

    /// One line of `key=value` pairs: frames, median_ms, mean_ms, fps (of the median),
    /// p99_ms, the same of the frames that drew the 3D scene (scene_frames,
    /// scene_median_ms, ...), first_frame_ms, peak_rss_mb. Figures that are not known (no such
    /// frames) read "n/a".
    std::string Summary() const;

    /// Seconds since this process was started by the system (-1 when unknown).
    static double ProcessAgeSeconds();
    /// The process's peak resident memory, MiB (-1 when unknown).
    static double PeakResidentMegabytes();

private:
    double warmUp_;
    double sinceFirst_ = 0;
    double firstFrameAge_ = -1;
    bool first_ = true;
    std::vector<double> frames_;  // seconds, after the warm-up
    std::vector<double> sceneFrames_;  // ... of the frames that drew the 3D scene
};

}  // namespace gw
