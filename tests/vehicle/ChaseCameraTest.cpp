#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

class ChaseCameraTest : public VehicleFixture {};

TEST_F(ChaseCameraTest, SitsBehindTheActiveVehicleAndSwitchesWithIt) {
    GameObject& first = Truck("First", {0, 0.4f, 0});
    GameObject& second = Truck("Second", {50, 0.4f, 0});
    second.SetActive(false);
    auto& cam = world.CreateObject("MainCamera").AddComponent<ChaseCamera>();
    cam.damping = 0;
    Seconds(0.5);
    const Vec3 behind = first.transform().position() + Vec3(0, 4, -9);
    EXPECT_NEAR(glm::distance(cam.transform().position(), behind), 0.0f, 0.2f);
    EXPECT_GT(cam.transform().forward().z, 0.5f) << "looks ahead at the truck";

    first.SetActive(false);
    second.SetActive(true);  // the most recently activated vehicle is the one driven
    Seconds(0.5);
    EXPECT_NEAR(cam.transform().position().x, second.transform().position().x, 0.2f);
}

}  // namespace
}  // namespace gw::test
