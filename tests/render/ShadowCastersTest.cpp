// The kept shadow map's bookkeeping: which casters count as still, and when the sun's
// cover has to move with the camera. A caster called still too early, or a cover kept
// after the view left it, shows as a shadow left behind or cut off.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "platform/render/ShadowCasters.h"

namespace gw::test {
namespace {

constexpr int kSettle = ShadowCasters::kSettleFrames;

// Notes `object` once a frame for `frames` frames at `model`; whether it was still at the end.
bool Hold(ShadowCasters& casters, const void* object, int frames, const glm::mat4& model = glm::mat4(1),
          uint64_t shape = 7, bool posed = false) {
    bool still = false;
    for (int i = 0; i < frames; ++i) {
        still = casters.Settled(object, 0, shape, model, posed);
        casters.EndFrame();
    }
    return still;
}

TEST(ShadowCasters, ACasterIsStillOnlyAfterItsSettleFramesUnchanged) {
    ShadowCasters casters;
    int box = 0;
    EXPECT_FALSE(Hold(casters, &box, kSettle)) << "the first sighting does not count as unchanged";
    EXPECT_TRUE(Hold(casters, &box, 1));
    EXPECT_TRUE(Hold(casters, &box, 100));
}

struct Change {
    const char* name;
    glm::mat4 model;
    uint64_t shape;
    bool posed;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class ShadowCasterChange : public ::testing::TestWithParam<Change> {};

TEST_P(ShadowCasterChange, StartsTheWaitAfresh) {
    ShadowCasters casters;
    int box = 0;
    ASSERT_TRUE(Hold(casters, &box, kSettle + 1));
    const Change& c = GetParam();
    EXPECT_FALSE(Hold(casters, &box, 1, c.model, c.shape, c.posed));
    EXPECT_FALSE(Hold(casters, &box, kSettle - 1, c.model, c.shape, c.posed));
    EXPECT_EQ(Hold(casters, &box, 1, c.model, c.shape, c.posed), !c.posed) << "bent by its joints it never settles";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShadowCasterChange,
    ::testing::Values(Change{"Moved", glm::translate(glm::mat4(1), Vec3(0, 0, 0.001f)), 7, false},
                      Change{"Reshaped", glm::mat4(1), 8, false}, Change{"Posed", glm::mat4(1), 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowCasters, ACasterMissingFromAFrameIsForgottenAndWaitsAgain) {
    ShadowCasters casters;
    int box = 0, other = 0;
    ASSERT_TRUE(Hold(casters, &box, kSettle + 1));
    Hold(casters, &other, 1);  // a frame without the box
    EXPECT_EQ(casters.size(), 1u);
    EXPECT_FALSE(Hold(casters, &box, kSettle));
    EXPECT_TRUE(Hold(casters, &box, 1));
}

TEST(ShadowCasters, PartsOfOneObjectAreFollowedApart) {
    ShadowCasters casters;
    int box = 0;
    for (int i = 0; i <= kSettle; ++i) {
        casters.Settled(&box, 0, 7, glm::mat4(1), false);
        // Part 1 changes shape every frame: it must not unsettle part 0.
        casters.Settled(&box, 1, uint64_t(i), glm::mat4(1), false);
        casters.EndFrame();
    }
    EXPECT_TRUE(casters.Settled(&box, 0, 7, glm::mat4(1), false));
    EXPECT_FALSE(casters.Settled(&box, 1, 99, glm::mat4(1), false));
}

// A camera at `eye` looking along `forward`, with a 60 degree field of view.
ShadowCover NeededFor(const Vec3& eye, const Vec3& forward, float distance = 40) {
    const glm::mat4 view = glm::lookAtLH(eye, eye + forward, Vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    return ShadowCover::Needed(view, projection, distance);
}

TEST(ShadowCover, TheNeededCoverHoldsTheViewUpToItsDistance) {
    const ShadowCover needed = NeededFor(Vec3(0, 2, 0), Vec3(0, 0, 1));
    // The far corners of the slice, 40 m ahead: half the width is 40 tan(30) 16/9 across.
    const float halfHeight = 40 * std::tan(glm::radians(30.0f)), halfWidth = halfHeight * 16 / 9;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 corner(sx * halfWidth, 2 + sy * halfHeight, 40);
            EXPECT_LE(glm::distance(corner, needed.centre), needed.radius + 1e-3f) << glm::to_string(corner);
        }
    EXPECT_GT(needed.centre.z, 10.0f) << "the cover lies ahead of the camera";
    EXPECT_LT(needed.radius, 60.0f);
}

TEST(ShadowCover, ACoverIsKeptWhileTheCameraMovesWithinItsMargin) {
    const ShadowCover cover = ShadowCover::Around(NeededFor(Vec3(0, 2, 0), Vec3(0, 0, 1)), 8);
    EXPECT_EQ(cover.radius, std::ceil(cover.radius)) << "whole metres, so its texels keep their size";
    EXPECT_TRUE(cover.Holds(NeededFor(Vec3(0, 2, 0), Vec3(0, 0, 1))));
    EXPECT_TRUE(cover.Holds(NeededFor(Vec3(5, 2, 3), Vec3(0, 0, 1))));
    EXPECT_TRUE(cover.Holds(NeededFor(Vec3(0, 2, 0), Vec3(0.2f, 0, 1))));
    EXPECT_FALSE(cover.Holds(NeededFor(Vec3(0, 2, 10), Vec3(0, 0, 1)))) << "driven 10 m on";
    EXPECT_FALSE(cover.Holds(NeededFor(Vec3(0, 2, 0), Vec3(1, 0, 0)))) << "turned to the side";
    EXPECT_FALSE(cover.Holds(NeededFor(Vec3(0, 2, 0), Vec3(0, 0, 1), 60))) << "a longer reach";
    EXPECT_FALSE(ShadowCover{}.Holds(NeededFor(Vec3(0), Vec3(0, 0, 1)))) << "no cover yet";
}

}  // namespace
}  // namespace gw::test
