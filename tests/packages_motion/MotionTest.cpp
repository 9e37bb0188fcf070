/*
 * Runs motion components through simulated frames and checks where they leave their objects,
 * covering tweens, easing curves, clips played by an animator and a camera that follows a target.
 * Each test builds a few objects in code, sets the component's fields, starts it and lets game
 * time pass before reading the transforms. Start and end times are worked out by hand from the
 * durations, so the length of each wait matters as much as the values. Several checks also read
 * the state straight after a call, with no frame between, to show that the call takes effect at
 * once.
 */
#include "platform/packages/Motion.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

using TweenTest = WorldFixture;

TEST_F(TweenTest, MovesOnGameTimeAndHoldsAtTimeScaleZero) {
    GameObject& track = world.CreateObject("Tracks");
    Tween& t = track.AddComponent<Tween>();
    // With the delay of 0.5 s, the move to x = 10 runs from 0.5 s to 2.5 s after Play: 1 s into it
    // x is 5, the 3 s at time scale zero add nothing, and the last second brings it to 10.
    t.to = {10, 0, 0};
    t.duration = 2;
    t.delay = 0.5f;
    int completed = 0;
    t.onComplete.AddListener([&] { ++completed; });
    Frames(1);
    t.Play();
    Seconds(0.5);
    EXPECT_NEAR(track.transform().localPosition().x, 0, 1e-4) << "still in its delay";
    Seconds(1);
    EXPECT_NEAR(track.transform().localPosition().x, 5, 1e-4);
    world.SetTimeScale(0);
    Seconds(3);
    EXPECT_NEAR(track.transform().localPosition().x, 5, 1e-4) << "frozen";
    world.SetTimeScale(1);
    Seconds(1);
    EXPECT_FLOAT_EQ(track.transform().localPosition().x, 10);
    EXPECT_TRUE(t.isComplete());
    // Runs on past the end, so a completion callback repeated on later frames would be counted.
    Seconds(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PingPongRunsBackAndRelativeMovesBy) {
    GameObject& arrow = world.CreateObject("Arrow");
    arrow.transform().SetLocalPosition({0, 1, 0});
    Tween& t = arrow.AddComponent<Tween>();
    t.to = {0, 2, 0};
    // The target is added to the starting position: from y = 1, a move of 2 ends at 3, not at 2.
    t.relative = true;
    t.loop = LoopType::PingPong;
    // Each leg counts as one loop, so two loops are one trip up and one back, 2 s in all. At 1.5 s
    // the return is half done and y is 2; by 2.5 s it is back at 1.
    t.loops = 2;
    t.duration = 1;
    t.ease = Ease::InOutSine;
    t.Play();
    Seconds(1);
    EXPECT_NEAR(arrow.transform().localPosition().y, 3, 1e-4) << "up by 2";
    Seconds(0.5);
    EXPECT_NEAR(arrow.transform().localPosition().y, 2, 1e-3) << "halfway back";
    Seconds(1);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition().y, 1);
    EXPECT_TRUE(t.isComplete());
}

TEST_F(TweenTest, PlayOperationIsRegisteredForScenes) {
    GameObject& o = world.CreateObject("Lines");
    Tween& t = o.AddComponent<Tween>();
    t.kind = TweenKind::Scale;
    t.to = {2, 2, 2};
    t.duration = 1;
    // The operation is looked up by name, the way scene data would reach it, rather than called
    // directly.
    ASSERT_TRUE(TypeRegistry::Instance().Call(o, &t, "Play", {}));
    Seconds(1);
    EXPECT_EQ(o.transform().localScale(), Vec3(2, 2, 2));
    const FieldInfo* kind = TypeRegistry::Instance().Find("Tween")->FindField("kind");
    EXPECT_EQ(kind->get(t).As<std::string>(), "Scale");
    // The text name of a kind need not match its enumerator: "Turn" sets Rotate. An unknown name
    // throws instead of leaving the old kind in place unnoticed.
    kind->set(t, FieldValue("Turn"));
    EXPECT_EQ(t.kind, TweenKind::Rotate);
    EXPECT_THROW(kind->set(t, FieldValue("Spin")), std::invalid_argument);
}

TEST(EasingTest, CurvesMeetTheirEnds) {
    // Walks the table of names, so an ease added there has its ends checked with no change here.
    for (const auto& e : kEaseNames) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(Evaluate(e.value, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e.value, 1), 1, 1e-6);
    }
    // Worked by hand: 0.5 squared is 0.25; its mirror image is 1 - 0.25 = 0.75; the first half of
    // the in-out curve is 2 times 0.25 squared, 0.125.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
}

class AnimatorTest : public WorldFixture {
protected:
    // Builds a machine with a mast that carries the forks, and a hidden load beside the mast.
    // Tracks are components on the machine, tied together by clip name and pointing at their
    // objects by a path from the machine. The clip "lift" has two: the forks rise from 0 to 4 in 2
    // s, and the load switches on at 1 s.
    AnimatorTest() {
        machine = &world.CreateObject("Km");
        forks = &world.CreateObject("Forks", &world.CreateObject("Mast", &machine->transform()).transform());
        load = &world.CreateObject("Load", &machine->transform());
        load->SetActive(false);
        animator = &machine->AddComponent<Animator>();
        Track("lift", "Mast/Forks", TrackProperty::Position, {0, 2}, {{0, 0, 0}, {0, 4, 0}});
        AnimationTrack& show = machine->AddComponent<AnimationTrack>();
        show.clip = "lift";
        show.path = "Load";
        show.property = TrackProperty::Active;
        show.times = {0, 1};
        show.flags = {false, true};
    }
    // Returns the track so that a caller can set further fields, such as loop.
    AnimationTrack& Track(const std::string& clip, const std::string& path, TrackProperty p,
                          std::vector<float> times, std::vector<Vec3> values) {
        AnimationTrack& t = machine->AddComponent<AnimationTrack>();
        t.clip = clip;
        t.path = path;
        t.property = p;
        t.times = std::move(times);
        t.values = std::move(values);
        return t;
    }
    float ForksY() const { return forks->transform().localPosition().y; }
    GameObject *machine, *forks, *load;
    Animator* animator;
};

TEST_F(AnimatorTest, TriggerRunsItsClipThenHoldsTheLastPose) {
    Frames(1);
    animator->SetTrigger("lift");
    // A quarter of the 2 s clip, so the forks are at 1. The load's key at 1 s has not been
    // reached, and a flag switches at its key with no blending.
    Seconds(0.5);
    EXPECT_NEAR(ForksY(), 1, 1e-4);
    EXPECT_FALSE(load->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(load->activeSelf()) << "switched on at its key";
    Seconds(2);
    EXPECT_FLOAT_EQ(ForksY(), 4);
    EXPECT_FALSE(animator->isPlaying());
    animator->SetTrigger("lift");
    // No frame has run since the trigger: the first pose of the clip, the hidden load included, is
    // applied by SetTrigger itself.
    EXPECT_FLOAT_EQ(ForksY(), 0) << "a trigger starts the clip over";
    EXPECT_FALSE(load->activeSelf());
}

TEST_F(AnimatorTest, EnablingPlaysTheDefaultClipAndATriggerWaitsWhileDisabled) {
    Track("idle", "Mast", TrackProperty::Rotation, {0, 1}, {{0, 0, 0}, {0, 90, 0}}).loop = true;
    animator->defaultClip = "idle";
    // The animator was already enabled before it had a default clip. Switching it off and on gives
    // the enabling that starts the clip.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // One and a half rounds of a 1 s loop, so the turn is halfway to 90 degrees again.
    Seconds(1.5);
    EXPECT_EQ(animator->currentClip(), "idle");
    EXPECT_NEAR(forks->transform().parent()->localEulerAngles().y, 45, 1e-3) << "looped round";
    animator->SetEnabled(false);
    animator->SetTrigger("lift");
    Seconds(1);
    EXPECT_FLOAT_EQ(ForksY(), 0) << "nothing moves while disabled";
    animator->SetEnabled(true);
    // The trigger given while disabled was kept, and on enabling it wins over the default clip.
    EXPECT_EQ(animator->currentClip(), "lift");
}

TEST_F(AnimatorTest, UnknownClipsAndBadTracksAreLoggedNotFatal) {
    animator->SetTrigger("spanner");
    EXPECT_TRUE(Log::ContainsError("no clip named 'spanner'"));
    // Three tracks of one clip: a path that leads nowhere, two times with a single value, and a
    // sound one. The first two are logged and passed over, and the third still scales the forks to
    // 2.
    Track("dig", "Boom", TrackProperty::Position, {0, 1}, {{0, 0, 0}, {1, 0, 0}});
    Track("dig", "Mast/Forks", TrackProperty::Position, {0, 1}, {{0, 0, 0}});
    Track("dig", "Mast/Forks", TrackProperty::Scale, {0, 1}, {{1, 1, 1}, {2, 2, 2}});
    animator->SetTrigger("dig");
    EXPECT_TRUE(Log::ContainsError("names no object at 'Boom'"));
    EXPECT_TRUE(Log::ContainsError("2 times but 1 values"));
    Seconds(1);
    EXPECT_FLOAT_EQ(forks->transform().localScale().x, 2) << "the good track still plays";
}

using VirtualCameraTest = WorldFixture;

TEST_F(VirtualCameraTest, FollowsBehindItsTargetAndLooksAtIt) {
    GameObject& worker = world.CreateObject("Worker");
    GameObject& rig = world.CreateObject("ManCamera");
    VirtualCamera& cam = rig.AddComponent<VirtualCamera>();
    // Shares ownership with the worker object while pointing at the transform inside it, which has
    // no shared owner of its own.
    cam.Follow = Ref<Transform>(std::shared_ptr<Transform>(worker.shared_from_this(), &worker.transform()));
    // The offset turns with the target: facing +x, 5 behind and 2 up becomes (-5, 2, 0), which
    // puts the camera at (5, 2, 0) for a worker at x = 10.
    cam.followOffset = {0, 2, -5};
    cam.lookAtOffset = {0, 0, 0};
    worker.transform().SetPosition({10, 0, 0});
    worker.transform().SetEulerAngles({0, 90, 0});  // facing +x: "behind" is -x
    Frames(1);
    const Vec3 p = rig.transform().position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    const Vec3 toTarget = glm::normalize(Vec3(10, 0, 0) - p);
    EXPECT_NEAR(glm::dot(rig.transform().forward(), toTarget), 1, 1e-4);

    cam.damping = 0.5f;
    // Undamped, the camera would move from x = 5 to 15 in this frame. Damped, it has to land
    // strictly between the two.
    worker.transform().SetPosition({20, 0, 0});
    Frames(1);
    const float x = rig.transform().position().x;
    EXPECT_GT(x, 5);
    EXPECT_LT(x, 15) << "a damped camera closes only part of the gap in a frame";
    EXPECT_EQ(VirtualCamera::Live(world), &cam);
}

}  // namespace
}  // namespace gw::test
