/*
 * Checks how per-step frame times are collected and summed up, first with made-up times and then
 * with frames of a real world.
 */
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

TEST(FrameProfileLog, PrintsMedianAndNinetyNinthPercentilePerStep) {
    FrameProfileLog log;
    for (int i = 1; i <= 100; ++i) {  // Update takes i ms in frame i; one frame's OnGUI is slow
        FrameProfile f;
        // Times are kept in nanoseconds and printed in milliseconds.
        f.ns[static_cast<size_t>(FrameStep::Update)] = i * 1'000'000;
        f.ns[static_cast<size_t>(FrameStep::OnGUI)] = i == 50 ? 40'000'000 : 0;
        log.Add(f);
    }
    const std::string table = log.Table();
    EXPECT_NE(table.find("Frame profile over 100 frames"), std::string::npos) << table;
    EXPECT_NE(table.find("5    Update                              50.0000    99.0000"), std::string::npos) << table;
    EXPECT_NE(table.find("8    OnGUI                                0.0000     0.0000"), std::string::npos) << table;
    // The steps are added up per frame before ranking. Frame 50 totals 50 + 40 = 90 ms, so 50 is
    // missing from the sorted totals and the 50th is 51.
    EXPECT_NE(table.find("     scripts' logic                      51.0000    99.0000"), std::string::npos) << table;
}

TEST_F(WorldFixture, FrameProfileCountsTheFrameFixedSteps) {
    FrameProfileLog log;
    world.SetProfileLog(&log);
    world.Tick(0.05);  // 2 fixed steps of 0.02, 0.01 s left over
    EXPECT_EQ(world.LastFrameProfile().fixedSteps, 2);
    // The 0.01 s left over and this 0.01 s make one more step.
    world.Tick(0.01);
    EXPECT_EQ(world.LastFrameProfile().fixedSteps, 1);
    EXPECT_EQ(log.Frames(), 2u);
    EXPECT_GT(world.LastFrameProfile().Total(), 0);
}

}  // namespace
}  // namespace gw::test
