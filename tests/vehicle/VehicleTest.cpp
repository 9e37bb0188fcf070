/*
 * Drives a truck on flat ground and checks how it moves, which inputs it obeys, which vehicle is
 * the active one and what the shared VehicleControls state keeps. VehicleTest settles one truck
 * before a test begins; DrivingTest adds Run, which replays a short drive from the same start for
 * each row of a table and judges the Outcome with a small predicate. Control mode and on-screen
 * inputs live outside the world, so Run lets go of the inputs after each drive and the table rows
 * set their own mode.
 */
#include <functional>

#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

using Names = std::vector<std::string>;

class VehicleTest : public VehicleFixture {
protected:
    // The comma expression lays the ground before the truck is made, so the truck has something to
    // stand on. `vehicle` is read from `truck` and must stay declared after it.
    VehicleTest() : truck((Ground(), Truck("Truck"))), vehicle(*truck.GetComponent<VehicleController>()) {
        Seconds(2);  // settle on the suspension
    }
    Vec3 At() const { return truck.transform().position(); }

    GameObject& truck;
    VehicleController& vehicle;
};

TEST_F(VehicleTest, SettlesOnItsWheelsAndStays) {
    const Vec3 settled = At();
    EXPECT_NEAR(settled.y, 0.38f, 0.05f) << "the suspension carries the weight";
    Seconds(2);
    EXPECT_NEAR(glm::distance(At(), settled), 0.0f, 1e-3f);
    EXPECT_NEAR(vehicle.SpeedKmh(), 0.0f, 0.01f);
}

// Where a run ended: how far it went, and which way the truck faces.
struct Outcome {
    // Displacement from where the truck stood once settled, not from the world origin.
    Vec3 moved;
    Vec3 facing;
};

// A facing.z above 0.99 keeps the nose within about 8 degrees of +z.
bool Forward(const Outcome& o) { return o.moved.z > 3 && std::abs(o.moved.x) < 0.3f && o.facing.z > 0.99f; }
// The nose must still point to +z, which tells backing up from turning round and driving off.
bool Backward(const Outcome& o) { return o.moved.z < -1 && o.facing.z > 0.99f; }
// Sideways facing of 0.3 is a turn of about 17 degrees; the sign tells right from left.
bool Right(const Outcome& o) { return o.moved.z > 1 && o.facing.x > 0.3f; }
bool Left(const Outcome& o) { return o.moved.z > 1 && o.facing.x < -0.3f; }
// Height is left out, so movement on the suspension does not count as driving.
bool Still(const Outcome& o) { return glm::length(Vec2(o.moved.x, o.moved.z)) < 0.05f; }

class DrivingTest : public VehicleTest {
protected:
    /// Puts the truck back at the start, lets `press` set the inputs and drives for 2 s.
    Outcome Run(const std::function<void()>& press) {
        // Both velocities are cleared along with the pose, so a run does not inherit the motion of
        // the one before. The truck then gets a second to settle before its start is recorded.
        truck.transform().SetPositionAndRotation({0, 0.4f, 0}, Quat(1, 0, 0, 0));
        vehicle.rigid().SetVelocity(Vec3(0));
        vehicle.rigid().SetAngularVelocity(Vec3(0));
        Seconds(1);
        const Vec3 start = At();
        press();
        Seconds(2);
        // Keys and axes are held by Input, on-screen controls by VehicleControls, so both need
        // releasing. No frame runs between this and the reading of the result.
        Input::Clear();
        VehicleControls::ReleaseAll();
        return {At() - start, truck.transform().forward()};
    }
};

struct KeyCase {
    const char* name;
    std::vector<const char*> keys;
    bool (*expected)(const Outcome&);
};

TEST_F(DrivingTest, KeysDriveTurnAndBackUp) {
    const KeyCase cases[] = {
        {"W", {"W"}, Forward},           {"Up", {"Up"}, Forward},       {"S", {"S"}, Backward},
        {"Down", {"Down"}, Backward},    {"W+D", {"W", "D"}, Right},    {"W+Left", {"W", "Left"}, Left},
        {"nothing", {}, Still},
    };
    for (const KeyCase& c : cases) {
        const Outcome o = Run([&] {
            for (const char* k : c.keys) Input::SetKey(k, true);
        });
        EXPECT_TRUE(c.expected(o)) << c.name << ": moved " << o.moved.x << ", " << o.moved.z << " facing "
                                   << o.facing.x << ", " << o.facing.z;
    }
}

TEST_F(DrivingTest, GamepadAxesDriveToo) {
    EXPECT_TRUE(Right(Run([] {
        Input::SetAxis("Vertical", 1);
        Input::SetAxis("Horizontal", 1);
    })));
}

// `press` is a plain function pointer, so the lambdas in the table cannot capture anything. Tilt
// has a field of its own because it arrives as an Input axis and not through VehicleInput.
struct ScreenCase {
    const char* name;
    MobileControlMode mode;
    void (*press)(VehicleInput&);
    float tiltX;
    bool (*expected)(const Outcome&);
};

TEST_F(DrivingTest, OnScreenControlsSteerByTheCurrentMode) {
    const ScreenCase cases[] = {
        {"wheel right", MobileControlMode::SteeringWheel, [](VehicleInput& s) { s.steeringWheel = 1; }, 0, Right},
        {"wheel ignores buttons", MobileControlMode::SteeringWheel, [](VehicleInput& s) { s.left = true; }, 0, Forward},
        {"button left", MobileControlMode::TouchButtons, [](VehicleInput& s) { s.left = true; }, 0, Left},
        {"buttons ignore the wheel", MobileControlMode::TouchButtons, [](VehicleInput& s) { s.steeringWheel = 1; }, 0, Forward},
        {"tilt right", MobileControlMode::Tilt, [](VehicleInput&) {}, 1, Right},
        {"tilt ignores the wheel", MobileControlMode::Tilt, [](VehicleInput& s) { s.steeringWheel = -1; }, 0, Forward},
    };
    for (const ScreenCase& c : cases) {
        const Outcome o = Run([&] {
            VehicleControls::SetMode(c.mode);
            // Gas is down in every row, so a steering control that the mode ignores shows as
            // Forward rather than Still.
            VehicleControls::screen().gas = true;
            c.press(VehicleControls::screen());
            Input::SetAxis("TiltX", c.tiltX);
        });
        EXPECT_TRUE(c.expected(o)) << c.name << ": moved " << o.moved.x << ", " << o.moved.z << " facing "
                                   << o.facing.x << ", " << o.facing.z;
    }
}

TEST_F(VehicleTest, SpaceBrakesToAStop) {
    Hold({"W"}, 3);
    // Makes sure there is real speed to lose before the brake is judged.
    ASSERT_GT(vehicle.SpeedKmh(), 10.0f);
    Hold({"Space"}, 2);
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 1.0f);
}

TEST_F(VehicleTest, AKinematicVehicleMovesUnderNeitherInputNorGravity) {
    vehicle.rigid().isKinematic = true;
    // Left hanging 3 m up, where gravity would show at once if it acted.
    truck.transform().SetPosition({0, 3, 0});
    Frames(2);
    Hold({"W", "D"}, 3);
    EXPECT_EQ(At(), Vec3(0, 3, 0));
    EXPECT_FALSE(vehicle.IsDriven());
    // W was down through the last frame that ran, so zero throttle means the key never became a
    // request, not just that it had no effect.
    EXPECT_EQ(vehicle.input().throttle, 0.0f);
}

TEST_F(VehicleTest, AnInactiveVehicleIsNotDriven) {
    truck.SetActive(false);
    const Vec3 parked = At();
    Hold({"W"}, 2);
    // Switched on again for a frame before comparing, so a push stored up while inactive would
    // show.
    truck.SetActive(true);
    Frames(1);
    EXPECT_EQ(At(), parked);
}

TEST_F(VehicleTest, DrivenThroughATaggedVolumeItEntersAndLeavesOnce) {
    Volume("PickPoint", "PickTrigger", {0, 1, 14}, {6, 4, 2});
    Hold({"W"}, 5);
    Seconds(2);
    // At z 20 the 4.2 m chassis has its rear near 17.9, well past the volume around z 14, so the
    // exit must have happened.
    ASSERT_GT(At().z, 20);
    // Each side records the other's tag. Exactly one pair is expected, however many frames the
    // truck spends inside.
    EXPECT_EQ(Of("Truck"), (Names{"Truck enter PickTrigger", "Truck exit PickTrigger"}));
    EXPECT_EQ(Of("PickPoint"), (Names{"PickPoint enter Player", "PickPoint exit Player"}));
}

TEST_F(VehicleTest, EngineLoudnessStaysWithinItsMaximumAndRisesWithSpeed) {
    EXPECT_NEAR(vehicle.EngineLoudness(), 0.35f, 1e-4f) << "idle";
    Hold({"W"}, 3);
    const float driving = vehicle.EngineLoudness();
    EXPECT_GT(driving, 0.6f);
    EXPECT_GT(vehicle.EnginePitch(), vehicle.minEnginePitch);
    // The new limit lies below the loudness above 0.6 just measured, so the cap has to act.
    VehicleController::ActivePlayerVehicle()->maxEngineSoundVolume = 0.4f;
    Frames(3);
    EXPECT_LE(vehicle.EngineLoudness(), 0.4f);
    EXPECT_GT(vehicle.EngineLoudness(), 0.0f);
}

TEST_F(VehicleTest, TheActivePlayerVehicleIsTheLastOneEnabled) {
    GameObject& other = Truck("Other", {10, 0.4f, 0});
    GameObject& prop = Truck("Prop", {-10, 0.4f, 0});
    // Creating the prop enabled it as a player vehicle. Switching it off, clearing the flag and
    // switching it on makes it the last one enabled, yet it must not take over from `other`.
    prop.SetActive(false);
    prop.GetComponent<VehicleController>()->isPlayerVehicle = false;
    prop.SetActive(true);
    EXPECT_EQ(VehicleController::ActivePlayerVehicle().TryGet(), other.GetComponent<VehicleController>());
    Seconds(0.5);
    Hold({"W"}, 2);
    EXPECT_GT(other.transform().position().z, 2) << "the keys drive the active one";
    EXPECT_NEAR(At().z, 0, 0.05f) << "and only it";

    other.SetActive(false);
    // The role falls back to the vehicle enabled before, without enabling it again.
    EXPECT_EQ(VehicleController::ActivePlayerVehicle().TryGet(), &vehicle);
    EXPECT_TRUE(vehicle.IsActivePlayerVehicle());
    EXPECT_EQ(&VehicleController::ActivePlayerVehicle()->rigid(), truck.GetComponent<Rigidbody>());
    truck.SetActive(false);
    EXPECT_FALSE(VehicleController::ActivePlayerVehicle());
    // With no vehicle left the reference tests false, and reaching through it throws instead of
    // following a null pointer.
    EXPECT_THROW(VehicleController::ActivePlayerVehicle()->rigid(), MissingReference);
}

TEST_F(VehicleTest, TheAutopilotDrivesThroughItsOwnRequest) {
    // No key is pressed; the request is set once and stays in force over the following frames.
    vehicle.autopilot.throttle = 1;
    Seconds(3);
    EXPECT_GT(At().z, 3);
}

TEST_F(VehicleTest, TheControlModeOutlivesTheSceneUntilTheAppRestarts) {
    VehicleControls::SetMode(MobileControlMode::Tilt);
    // The scene's objects go here, so the rest of the test uses only the static VehicleControls
    // and no longer `truck` or `vehicle`.
    world.DestroySceneObjects();
    Frames(1);
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::Tilt);
    // An index outside the modes is refused and logged, and the current mode stays.
    EXPECT_FALSE(VehicleControls::SetModeIndex(3));
    EXPECT_TRUE(Log::ContainsError("no driving-control mode 3"));
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::Tilt);
    // Writes the stored mode by name as a number, where 1 stands for TouchButtons; mode() must
    // read the same value. The reset below brings back SteeringWheel.
    FindProcessValue("VehicleControls.mode")->set(FieldValue(1));
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::TouchButtons);
    ResetProcessState();
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::SteeringWheel);
}

TEST_F(VehicleTest, ThePanelShowsTheCurrentModesControlsAndLetsGoWhenHidden) {
    GameObject& ui = world.CreateObject("UI");
    GameObject& wheel = world.CreateObject("Wheel", &ui.transform());
    GameObject& buttons = world.CreateObject("Buttons", &ui.transform());
    auto& panel = ui.AddComponent<VehicleControlPanel>();
    panel.steeringWheelControls = wheel.SelfRef();
    panel.touchButtonControls = buttons.SelfRef();
    VehicleControls::SetMode(MobileControlMode::TouchButtons);
    Frames(2);
    EXPECT_FALSE(wheel.activeSelf());
    EXPECT_TRUE(buttons.activeSelf());
    panel.GasDown();
    // Out of range on purpose: 3 must be limited to 1.
    panel.SetSteeringWheel(3);
    EXPECT_TRUE(VehicleControls::screen().gas);
    EXPECT_EQ(VehicleControls::screen().steeringWheel, 1.0f);
    // The gas is still down from GasDown, with no matching release, so only hiding the panel can
    // let it go.
    ui.SetActive(false);
    EXPECT_FALSE(VehicleControls::screen().gas) << "a hidden driving screen holds no pedal down";
}

}  // namespace
}  // namespace gw::test
