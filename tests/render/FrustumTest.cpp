// Leaving out what a view cannot show: which world boxes a camera's view and a shadow
// map's cover see, and the world box of a placed mesh.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"

namespace gw::test {
namespace {

WorldBox Around(Vec3 centre, Vec3 half) { return {centre - half, centre + half}; }

TEST(FrustumTest, ACameraSeesWhatIsInFrontWithinItsAngleAndRange) {
    // As the game's cameras project: left-handed, looking along +z, 60 degrees up and down.
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    const glm::mat4 view = glm::lookAtLH(Vec3(0, 2, 0), Vec3(0, 2, 1), Vec3(0, 1, 0));
    const Frustum f(projection * view);
    struct Case {
        const char* what;
        WorldBox box;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", Around({0, 2, 10}, Vec3(0.5f)), true},
        {"behind the camera", Around({0, 2, -10}, Vec3(0.5f)), false},
        {"past the far plane", Around({0, 2, 120}, Vec3(0.5f)), false},
        {"across the far plane", Around({0, 2, 100}, Vec3(1)), true},
        {"far out to the left", Around({-40, 2, 10}, Vec3(0.5f)), false},
        {"straddling the left edge", Around({-10.26f, 2, 10}, Vec3(0.5f)), true},
        {"above the view", Around({0, 30, 10}, Vec3(0.5f)), false},
        {"the camera inside a big box", Around({0, 0, 0}, Vec3(50)), true},
        {"a flat ground under the view", {{-500, 0, -500}, {500, 0, 500}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Sees(c.box), c.seen) << c.what;
}

TEST(FrustumTest, AShadowMapsCoverSeesOnlyItsBox) {
    const glm::mat4 light = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f) *
                            glm::lookAt(Vec3(0, 30, 0), Vec3(0, 0, 0), Vec3(0, 0, 1));
    const Frustum f(light);
    EXPECT_TRUE(f.Sees(Around({0, 0, 0}, Vec3(1))));
    EXPECT_TRUE(f.Sees(Around({10.5f, 0, 0}, Vec3(1)))) << "overlapping the side";
    EXPECT_FALSE(f.Sees(Around({12, 0, 0}, Vec3(1)))) << "beside the cover";
    EXPECT_FALSE(f.Sees(Around({0, 40, 0}, Vec3(1)))) << "between the map and the sun";
    EXPECT_FALSE(f.Sees(Around({0, -25, 0}, Vec3(1)))) << "below the cover's depth";
}

TEST(FrustumTest, APlacedMeshsWorldBoxFollowsItsMoveTurnAndScale) {
    const Vec3 min(0, 0, 0), max(4, 1, 2);
    glm::mat4 model = glm::translate(glm::mat4(1), Vec3(10, 0, 0));
    model = glm::rotate(model, glm::radians(90.0f), Vec3(0, 1, 0));  // +x turns to -z
    model = glm::scale(model, Vec3(2));
    const WorldBox box = WorldBoxOf(model, min, max);
    // Corners: x 0..8 -> z 0..-8; z 0..4 -> x 0..4; y 0..2; then 10 along x.
    EXPECT_NEAR(box.min.x, 10, 1e-4f);
    EXPECT_NEAR(box.max.x, 14, 1e-4f);
    EXPECT_NEAR(box.min.y, 0, 1e-4f);
    EXPECT_NEAR(box.max.y, 2, 1e-4f);
    EXPECT_NEAR(box.min.z, -8, 1e-4f);
    EXPECT_NEAR(box.max.z, 0, 1e-4f);
    // Turned by 45 degrees, the box grows to hold every corner.
    const WorldBox turned = WorldBoxOf(glm::rotate(glm::mat4(1), glm::radians(45.0f), Vec3(0, 1, 0)), Vec3(-1), Vec3(1));
    EXPECT_NEAR(turned.max.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.min.z, -std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace gw::test
