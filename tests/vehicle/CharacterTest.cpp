/*
 * Checks walking, from the joystick or the keys through the canvas to the chosen receiver and on
 * to the worker's movement. The fixture lays the ground, stands a worker above it and gives the
 * canvas that worker to drive. Most tests let the worker land before moving it. The last test
 * builds its own world twice and compares the two runs.
 */
#include "platform/core/Controls.h"
#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

using Names = std::vector<std::string>;

class CharacterTest : public VehicleFixture {
protected:
    // The comma makes the ground before the worker. The canvas needs the worker, and members are
    // initialised in the order they are declared, so worker has to stay declared above canvas.
    CharacterTest() : worker((Ground(), Worker("Worker", {0, 1, 0}))), canvas(Canvas(worker)) {}
    Vec3 At(const GameObject& o) const { return o.transform().position(); }

    GameObject& worker;
    TouchControlCanvas& canvas;
};

TEST_F(CharacterTest, FallsToTheGroundAndStandsThere) {
    // The worker starts 1 m up. A fall of that height takes about half a second, so by now it has
    // landed and come to rest.
    Seconds(1.5);
    EXPECT_NEAR(At(worker).y, 0.0f, 0.05f) << "its feet on the ground (the controller sinks in by its margin)";
    EXPECT_TRUE(worker.GetComponent<CharacterController>()->isGrounded());
    EXPECT_NEAR(At(worker).x, 0.0f, 1e-3f);
    EXPECT_NEAR(At(worker).z, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, WalksWithTheJoystickAndTurnsToFaceTheWay) {
    Seconds(1);
    canvas.SetJoystick({1, 0});
    Seconds(2);
    EXPECT_NEAR(At(worker).x, 4.0f, 0.3f) << "2 m/s for 2 s";
    EXPECT_NEAR(At(worker).z, 0.0f, 0.05f);
    EXPECT_NEAR(At(worker).y, 0.0f, 0.05f);
    // Stick right is +x, and a yaw of 90 degrees faces that way.
    EXPECT_NEAR(worker.transform().eulerAngles().y, 90.0f, 1.0f);
    canvas.ReleaseJoystick();
    Seconds(0.5);
    // Taken half a second after letting go, so that any slowing down is over before the stillness
    // is measured.
    const Vec3 stopped = At(worker);
    Seconds(0.5);
    EXPECT_NEAR(glm::length(At(worker) - stopped), 0.0f, 1e-3f);
}

// The on-screen joystick's knob shows the walking input, from the stick, the keys or both,
// never past the base's rim; letting go or hiding the canvas puts it back in the middle.
TEST_F(CharacterTest, TheJoysticksKnobFollowsTheWalkingInput) {
    GameObject& base = world.CreateObject("Joystick", &canvas.transform());
    GameObject& knobObject = world.CreateObject("Knob", &base.transform());
    const RectTransform& knob = knobObject.AddComponent<RectTransform>();
    canvas.joystickKnob = knobObject.GetRef<RectTransform>();
    canvas.knobTravel = 100;
    struct Case {
        const char* what;
        Vec2 stick;
        std::initializer_list<const char*> keys;
        Vec2 knob;
    };
    // A diagonal push is held to the circle. Two keys give (1, 1), which is 1.41 long, so each
    // part becomes 100 / 1.41, about 70.7, and the knob stays 100 from the middle.
    const float d = 100 / std::sqrt(2.0f);
    const Case cases[] = {
        {"still", {0, 0}, {}, {0, 0}},
        {"stick right", {1, 0}, {}, {100, 0}},
        {"stick half back", {0, -0.5f}, {}, {0, -50}},
        {"W", {0, 0}, {"W"}, {0, 100}},
        {"A and S", {0, 0}, {"A", "S"}, {-d, -d}},
        {"arrow keys", {0, 0}, {"Up", "Right"}, {d, d}},
        {"stick and key the same way", {1, 0}, {"D"}, {100, 0}},
        {"stick and key against each other", {1, 0}, {"A"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stick and keys are added before the limit applies: right plus D is 2 and is cut to 1,
        // while right plus A is 0.
        canvas.SetJoystick(c.stick);
        for (const char* k : c.keys) Input::SetKey(k, true);
        Frames(1);
        EXPECT_NEAR(knob.anchoredPosition.x, c.knob.x, 0.01f);
        EXPECT_NEAR(knob.anchoredPosition.y, c.knob.y, 0.01f);
        // Keys stay down until released, so one left down here would push the knob in the next
        // case.
        for (const char* k : c.keys) Input::SetKey(k, false);
        canvas.ReleaseJoystick();
    }
    canvas.SetJoystick({0, 1});
    Frames(1);
    // No frame runs after this, so hiding the canvas must itself put the knob back.
    canvas.gameObject().SetActive(false);
    EXPECT_EQ(knob.anchoredPosition, Vec2(0)) << "a hidden canvas's knob rests in the middle";
}

// A pointer on the base works the stick by where it is from the centre (screen y runs down).
TEST_F(CharacterTest, APointerOnTheJoysticksBaseGivesTheStickInsideItsCircle) {
    const Rect base{100, 200, 300, 300};  // centre (250, 350)
    struct Case {
        Vec2 point;
        Vec2 stick;
    };
    const float d = 1 / std::sqrt(2.0f);
    // The offset from the centre is divided by the half size of 150, with y turned over. The point
    // (250, 275) is 75 above the centre and gives 0.5. The corner gives (1, 1), which is shortened
    // to length 1.
    const Case cases[] = {
        {{250, 350}, {0, 0}}, {{400, 350}, {1, 0}}, {{250, 275}, {0, 0.5f}}, {{250, 500}, {0, -1}},
        {{400, 200}, {d, d}},  // the corner: on the rim, not past it
        {{900, 350}, {1, 0}},  // dragged off the base: held at the rim
    };
    for (const Case& c : cases) {
        const Vec2 stick = TouchControlCanvas::StickAt(base, c.point);
        EXPECT_NEAR(stick.x, c.stick.x, 1e-4f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(stick.y, c.stick.y, 1e-4f) << c.point.x << "," << c.point.y;
    }
    // Half of no size is zero, so dividing by it would give no usable stick. The answer is the
    // resting position.
    EXPECT_EQ(TouchControlCanvas::StickAt(Rect{0, 0, 0, 0}, {5, 5}), Vec2(0)) << "a base of no size";
}

// The caption under the joystick names the walking keys as they are mapped now.
TEST_F(CharacterTest, TheJoysticksCaptionFollowsTheKeyMapping) {
    auto& caption = world.CreateObject("Keys", &canvas.transform()).AddComponent<Text>();
    canvas.keysCaption = caption.gameObject().GetRef<Text>();
    Frames(1);
    EXPECT_EQ(caption.text, "W A S D");
    // Slot 0 of Throttle is the key shown first, so only the first letter of the caption changes.
    ASSERT_TRUE(Controls::Assign(Action::Throttle, 0, "I"));
    Frames(1);
    EXPECT_EQ(caption.text, "I A S D");
    // The mapping is not part of this test's world, so it is put back for whatever runs next.
    Controls::ResetToDefaults();
}

TEST_F(CharacterTest, WalkingIntoAVolumeEntersIt) {
    Volume("Spanner", "Start", {0, 1, 5}, {2, 2, 2});
    Seconds(1);
    // Three seconds at 2 m/s take the worker about 6 m, far enough to meet the volume centred at z
    // = 5.
    Hold({"W"}, 3);
    EXPECT_EQ(Of("Worker"), (Names{"Worker enter Start"}));
    EXPECT_EQ(Of("Spanner"), (Names{"Spanner enter Animal"}));
}

TEST_F(CharacterTest, TheCanvasDrivesOnlyItsChosenReceiver) {
    GameObject& inspector = Worker("Inspector", {5, 1, 0});
    Seconds(1);
    const Vec3 inspectorStart = At(inspector);
    Hold({"W"}, 1);
    EXPECT_GT(At(worker).z, 1.5f);
    // Compared exactly: a worker that has landed and is not driven must not creep at all.
    EXPECT_EQ(At(inspector), inspectorStart);

    // W stays down across the switch, so the old receiver has input to lose and the new one takes
    // over in mid-walk.
    Input::SetKey("W", true);
    Seconds(0.5);
    const auto receiver = inspector.GetRef<CharacterInputReceiver>();
    canvas.SetInputReceiver(receiver);
    EXPECT_EQ(canvas.InputReceiver(), receiver);
    // Checked before another frame runs. Changing receivers must clear the old one's move at once,
    // or that worker would keep walking with nothing to stop it.
    EXPECT_EQ(worker.GetComponent<CharacterInputReceiver>()->move, Vec2(0)) << "the old receiver is let go";
    const Vec3 workerStop = At(worker);
    Seconds(1);
    Input::SetKey("W", false);
    EXPECT_NEAR(glm::distance(At(worker), workerStop), 0.0f, 0.05f);
    EXPECT_GT(At(inspector).z - inspectorStart.z, 1.5f);
}

TEST_F(CharacterTest, WhileTheCanvasIsUpTheKeysWalkAndDoNotDrive) {
    GameObject& truck = Truck("Truck", {10, 0.4f, 0});
    Seconds(1);
    const Vec3 parked = At(truck);
    Hold({"W"}, 2);
    EXPECT_GT(At(worker).z, 3);
    EXPECT_NEAR(glm::distance(At(truck), parked), 0.0f, 0.02f);
    // The same key now goes to the truck, which moves more than 2 m from where it was parked.
    canvas.gameObject().SetActive(false);
    Hold({"W"}, 2);
    EXPECT_GT(At(truck).z, parked.z + 2) << "with the canvas gone the keys drive again";
}

// The same inputs from the same start give the same positions, to the last bit.
TEST(DeterminismTest, TheSameInputsGiveTheSamePositions) {
    // One complete run from nothing. State that outlives a World is reset first, otherwise the
    // second run would start from what the first left behind.
    auto run = [] {
        ResetProcessState();
        Input::Clear();
        World w;
        w.CreateObject("Ground").AddComponent<PlaneCollider>();
        GameObject& truck = w.CreateObject("Truck");
        truck.transform().SetPosition({0, 0.4f, 0});
        truck.AddComponent<Rigidbody>().mass = 1200;
        auto& chassis = truck.AddComponent<BoxCollider>();
        chassis.center = {0, 0.9f, 0};
        chassis.size = {1.8f, 0.8f, 4.2f};
        truck.AddComponent<VehicleController>();
        GameObject& worker = w.CreateObject("Worker");
        worker.transform().SetPosition({6, 1, 0});
        worker.AddComponent<CharacterController>();
        auto& receiver = worker.AddComponent<CharacterInputReceiver>();
        worker.AddComponent<CharacterWalker>();
        std::vector<Vec3> trace;
        // 300 frames are 5 seconds. The truck drives in frames 31 to 199 and steers in 91 to 149,
        // and the worker changes direction at frame 61, so both speed and turning are covered.
        for (int frame = 0; frame < 300; ++frame) {
            Input::SetKey("W", frame > 30 && frame < 200);
            Input::SetKey("D", frame > 90 && frame < 150);
            receiver.SetMove({frame > 60 ? 0.5f : 0.0f, 1});
            w.Tick(1.0 / 60);
            // Two samples a frame, truck first, so even places in the trace are the truck and odd
            // ones the worker.
            trace.push_back(truck.transform().position());
            trace.push_back(worker.transform().position());
        }
        Input::Clear();
        return trace;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact comparison without a tolerance, stopping at the first sample that differs. Half its
    // number, rounded down, is the frame.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
    // Two runs in which nothing moved would also match. The last sample but one is the truck's
    // final position.
    EXPECT_GT(first[first.size() - 2].z, 5.0f) << "the truck did drive";
}

}  // namespace
}  // namespace gw::test
