// The mouse as the tilt of a desktop: where the pointer is across the window.
#include <gtest/gtest.h>

#include "platform/host/WindowHost.h"

namespace gw {
namespace {

TEST(MouseTilt, LevelInTheMiddleFullLockNearTheEdgesAndStraightBetween) {
    struct Case {
        float across, tilt;
    };
    const Case cases[] = {
        {0.5f, 0.0f},    {0.53f, 0.0f},  {0.47f, 0.0f},  // the dead zone round the middle
        {0.95f, 1.0f},   {1.0f, 1.0f},   {0.0f, -1.0f},  // full lock before the edges
        {0.75f, 0.5f},   {0.25f, -0.5f},                 // half way between
        {2.0f, 1.0f},    {-1.0f, -1.0f},                 // a pointer grabbed outside stays at full lock
    };
    for (const Case& c : cases) EXPECT_NEAR(MouseTilt(c.across), c.tilt, 1e-5f) << "across " << c.across;
}

}  // namespace
}  // namespace gw
