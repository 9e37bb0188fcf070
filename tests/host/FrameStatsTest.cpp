/*
 * Feeds made-up frame times to FrameStats and checks the text its Summary returns. Each test
 * builds its own object and calls FrameShown once per frame; order matters, as the first call
 * counts as start-up. Field then picks single figures out of the text by key.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/FrameStats.h"

namespace gw {
namespace {

// The space before the key keeps "fps" from matching inside "scene_fps". For the last field the
// second find gives npos, and substr cuts the huge count at the end of the text.
std::string Field(const std::string& summary, const std::string& key) {
    const size_t at = summary.find(" " + key + "=");
    if (at == std::string::npos) return "(missing)";
    const size_t from = at + key.size() + 2;
    return summary.substr(from, summary.find(' ', from) - from);
}

TEST(FrameStats, MedianAndNinetyNinthPercentileLeaveOutStartUpAndWarmUp) {
    FrameStats stats(0.5);
    stats.FrameShown(3.0);  // the first frame: start-up, not a frame time
    // 0.0625 is exact in binary, so eight of them add up to 0.5 with no rounding.
    for (int i = 0; i < 8; ++i) stats.FrameShown(0.0625);  // 0.5 s of warm-up
    for (int i = 0; i < 98; ++i) stats.FrameShown(0.010);
    stats.FrameShown(0.030);
    stats.FrameShown(0.050);
    const std::string summary = stats.Summary();
    EXPECT_EQ(Field(summary, "frames"), "100") << summary;
    EXPECT_EQ(Field(summary, "median_ms"), "10.00") << summary;
    EXPECT_EQ(Field(summary, "fps"), "100.0") << summary;
    // Sorted by length, the 99th of the 100 counted frames is 30 ms and the 100th is 50 ms.
    EXPECT_EQ(Field(summary, "p99_ms"), "30.00") << summary;
    const double firstFrame = std::stod(Field(summary, "first_frame_ms"));
    EXPECT_GE(firstFrame, 0) << "the process's age when the first frame came";
    EXPECT_GT(std::stod(Field(summary, "peak_rss_mb")), 1.0);
}

// Frames that show only widgets (a loading screen, a fade) are quick; the 3D scene's
// own figures leave them out, so that a level's view is not flattered by them.
TEST(FrameStats, TheFramesThatDrewTheSceneHaveTheirOwnFigures) {
    FrameStats stats(0);
    stats.FrameShown(1.0, true);  // start-up
    for (int i = 0; i < 60; ++i) stats.FrameShown(0.002, false);
    for (int i = 0; i < 39; ++i) stats.FrameShown(0.040, true);
    stats.FrameShown(0.080, true);
    const std::string summary = stats.Summary();
    EXPECT_EQ(Field(summary, "frames"), "100") << summary;
    EXPECT_EQ(Field(summary, "median_ms"), "2.00") << summary;
    EXPECT_EQ(Field(summary, "scene_frames"), "40") << summary;
    EXPECT_EQ(Field(summary, "scene_median_ms"), "40.00") << summary;
    // The rate comes from the median: 1000 / 40 = 25, where the mean of 41 ms would give 24.4.
    EXPECT_EQ(Field(summary, "scene_fps"), "25.0") << summary;
    EXPECT_EQ(Field(summary, "scene_mean_ms"), "41.00") << summary;
    // (60 * 2 + 39 * 40 + 80) / 100 = 17.6.
    EXPECT_EQ(Field(summary, "mean_ms"), "17.60") << summary;
}

TEST(FrameStats, WithoutFramesTheFiguresAreNotKnown) {
    FrameStats stats;
    stats.FrameShown(0.1);
    const std::string summary = stats.Summary();
    EXPECT_EQ(Field(summary, "frames"), "0");
    EXPECT_EQ(Field(summary, "median_ms"), "n/a");
    EXPECT_EQ(Field(summary, "p99_ms"), "n/a");
    EXPECT_EQ(Field(summary, "scene_p99_ms"), "n/a");
    EXPECT_NE(Field(summary, "first_frame_ms"), "n/a");
}

}  // namespace
}  // namespace gw
