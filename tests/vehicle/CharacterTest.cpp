#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

using Names = std::vector<std::string>;

class CharacterTest : public VehicleFixture {
protected:
    CharacterTest() : worker((Ground(), Worker("Worker", {0, 1, 0}))), canvas(Canvas(worker)) {}
    Vec3 At(const GameObject& o) const { return o.transform().position(); }

    GameObject& worker;
    TouchControlCanvas& canvas;
};

TEST_F(CharacterTest, FallsToTheGroundAndStandsThere) {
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
    EXPECT_NEAR(worker.transform().eulerAngles().y, 90.0f, 1.0f);
    canvas.ReleaseJoystick();
    Seconds(0.5);
    const Vec3 stopped = At(worker);
    Seconds(0.5);
    EXPECT_NEAR(glm::length(At(worker) - stopped), 0.0f, 1e-3f);
}

TEST_F(CharacterTest, WalkingIntoAVolumeEntersIt) {
    Volume("Spanner", "Start", {0, 1, 5}, {2, 2, 2});
    Seconds(1);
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
    EXPECT_EQ(At(inspector), inspectorStart);

    Input::SetKey("W", true);
    Seconds(0.5);
    const auto receiver = inspector.GetRef<CharacterInputReceiver>();
    canvas.SetInputReceiver(receiver);
    EXPECT_EQ(canvas.InputReceiver(), receiver);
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
    canvas.gameObject().SetActive(false);
    Hold({"W"}, 2);
    EXPECT_GT(At(truck).z, parked.z + 2) << "with the canvas gone the keys drive again";
}

// The same inputs from the same start give the same positions, to the last bit.
TEST(DeterminismTest, TheSameInputsGiveTheSamePositions) {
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
        for (int frame = 0; frame < 300; ++frame) {
            Input::SetKey("W", frame > 30 && frame < 200);
            Input::SetKey("D", frame > 90 && frame < 150);
            receiver.SetMove({frame > 60 ? 0.5f : 0.0f, 1});
            w.Tick(1.0 / 60);
            trace.push_back(truck.transform().position());
            trace.push_back(worker.transform().position());
        }
        Input::Clear();
        return trace;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
    EXPECT_GT(first[first.size() - 2].z, 5.0f) << "the truck did drive";
}

}  // namespace
}  // namespace gw::test
