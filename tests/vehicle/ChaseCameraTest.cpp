/*
 * Checks ChaseCamera against trucks from VehicleFixture: where it sits, which vehicle it follows
 * and how the C key takes it through its views. The tests create trucks and a camera, run the
 * simulation, then compare the camera's transform with the truck's current position rather than
 * its starting point. No vehicle is handed to the camera; it finds the active one by itself.
 */
#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

class ChaseCameraTest : public VehicleFixture {};

TEST_F(ChaseCameraTest, SitsBehindTheActiveVehicleAndSwitchesWithIt) {
    GameObject& first = Truck("First", {0, 0.4f, 0});
    GameObject& second = Truck("Second", {50, 0.4f, 0});
    // Created last, so it would be the vehicle driven if it stayed active.
    second.SetActive(false);
    auto& cam = world.CreateObject("MainCamera").AddComponent<ChaseCamera>();
    // With no damping the camera can be held to tight distances from its target.
    cam.damping = 0;
    Seconds(0.5);
    const Vec3 behind = first.transform().position() + Vec3(0, 4, -9);
    EXPECT_NEAR(glm::distance(cam.transform().position(), behind), 0.0f, 0.2f);
    EXPECT_GT(cam.transform().forward().z, 0.5f) << "looks ahead at the truck";

    first.SetActive(false);
    second.SetActive(true);  // the most recently activated vehicle is the one driven
    Seconds(0.5);
    // The trucks start 50 m apart along x, so this axis alone tells which one is followed.
    EXPECT_NEAR(cam.transform().position().x, second.transform().position().x, 0.2f);
}

TEST_F(ChaseCameraTest, CCyclesChaseCabAndAnOrbitTheStickTurns) {
    GameObject& truck = Truck("Truck", {0, 0.4f, 0});
    auto& cam = world.CreateObject("MainCamera").AddComponent<ChaseCamera>();
    cam.damping = 0;
    // The frame with the key up ends the press, so the next call counts as a new one.
    const auto press = [&] {
        Input::SetKey("C", true);
        Frames(1);
        Input::SetKey("C", false);
        Frames(1);
    };
    Seconds(0.5);
    EXPECT_EQ(cam.view, DrivingView::Chase);
    press();
    EXPECT_EQ(cam.view, DrivingView::Cab);
    EXPECT_LT(glm::distance(cam.transform().position(), truck.transform().position() + cam.cabOffset), 0.5f)
        << "in the cab";
    EXPECT_GT(cam.transform().forward().z, 0.9f) << "looking out ahead";

    press();
    EXPECT_EQ(cam.view, DrivingView::Orbit);
    const Vec3 centre = truck.transform().position() + cam.lookOffset;
    const Vec3 before = cam.transform().position();
    EXPECT_NEAR(glm::distance(before, centre), cam.orbitDistance, 0.5f);
    Input::SetAxis("LookX", 1);
    Seconds(0.5);
    Input::SetAxis("LookX", 0);
    const Vec3 after = cam.transform().position();
    EXPECT_GT(glm::distance(after, before), 5.0f) << "the right stick turns the orbit";
    EXPECT_NEAR(glm::distance(after, truck.transform().position() + cam.lookOffset), cam.orbitDistance, 0.5f)
        << "at the same distance";

    press();
    EXPECT_EQ(cam.view, DrivingView::Chase) << "and round again";
}

}  // namespace
}  // namespace gw::test
