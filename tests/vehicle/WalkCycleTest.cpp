// The walk cycle on a walking worker: Walk while it moves, at a pace matched to its
// speed, Idle while it stands, nothing for a teleport, and held at time scale 0.
#include "platform/packages/Motion.h"
#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

class WalkCycleTest : public VehicleFixture {
protected:
    WalkCycleTest() : worker((Ground(), Worker("Worker", {0, 1, 0}))), canvas(Canvas(worker)) {
        // The model: one leg that swings in the walk and stays straight in the idle.
        GameObject& model = world.CreateObject("Model", &worker.transform());
        world.CreateObject("Leg", &model.transform());
        animator = &model.AddComponent<Animator>();
        Track("Walk", {0, 0.5f, 1}, {{-30, 0, 0}, {30, 0, 0}, {-30, 0, 0}});
        Track("Idle", {0, 2}, {{0, 0, 0}, {0, 0, 0}});
        cycle = &worker.AddComponent<WalkCycle>();
        cycle->model = model.SelfRef();
    }
    void Track(const char* clip, std::vector<float> times, std::vector<Vec3> values) {
        auto& t = animator->gameObject().AddComponent<AnimationTrack>();
        t.clip = clip;
        t.path = "Leg";
        t.property = TrackProperty::Rotation;
        t.times = std::move(times);
        t.values = std::move(values);
        t.loop = true;
    }

    GameObject& worker;
    TouchControlCanvas& canvas;
    Animator* animator = nullptr;
    WalkCycle* cycle = nullptr;
};

TEST_F(WalkCycleTest, WalksAtAPaceMatchedToItsSpeedAndIdlesWhenItStops) {
    Seconds(1);
    EXPECT_EQ(animator->currentClip(), "Idle") << "standing";
    canvas.SetJoystick({0, 1});
    Seconds(1);
    EXPECT_EQ(animator->currentClip(), "Walk");
    // 2 m/s on a clip made for 1.6 m/s.
    EXPECT_NEAR(cycle->speed(), 2.0f, 0.1f);
    EXPECT_NEAR(animator->speed, 2.0f / 1.6f, 0.08f);
    canvas.SetJoystick({0, 0.5f});
    Seconds(1);
    EXPECT_NEAR(animator->speed, 1.0f / 1.6f, 0.08f) << "half the stick, half the pace";
    canvas.ReleaseJoystick();
    Seconds(0.5);
    EXPECT_EQ(animator->currentClip(), "Idle");
    EXPECT_FLOAT_EQ(animator->speed, 1.0f) << "the idle at its own pace";
}

TEST_F(WalkCycleTest, APutIsNotAWalk) {
    Seconds(1);
    worker.transform().SetPosition({20, 0, 20});
    Seconds(0.5);
    EXPECT_EQ(animator->currentClip(), "Idle");
    EXPECT_LT(cycle->speed(), 0.1f);
}

TEST_F(WalkCycleTest, AModelWithoutAnAnimatorIsLeftAlone) {
    // The box standing in for a model file that could not be read has no clips.
    GameObject& box = world.CreateObject("Placeholder", &worker.transform());
    cycle->model = box.SelfRef();
    canvas.SetJoystick({0, 1});
    Seconds(1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_GT(cycle->speed(), 1.5f) << "it still measures the walk";
    EXPECT_EQ(animator->currentClip(), "") << "and plays nothing anywhere else";
}

TEST_F(WalkCycleTest, AtTimeScaleZeroTheStrideIsHeldMidStep) {
    canvas.SetJoystick({0, 1});
    Seconds(1.3);
    ASSERT_EQ(animator->currentClip(), "Walk");
    world.SetTimeScale(0);
    const double at = animator->clipTime();
    const Vec3 leg = world.Find("Worker/Model/Leg")->transform().localEulerAngles();
    Seconds(1);
    EXPECT_EQ(animator->currentClip(), "Walk") << "standing still in game time is not stopping";
    EXPECT_DOUBLE_EQ(animator->clipTime(), at);
    EXPECT_EQ(world.Find("Worker/Model/Leg")->transform().localEulerAngles(), leg);
}

}  // namespace
}  // namespace gw::test
