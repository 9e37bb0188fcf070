/*
 * Checks what trigger volumes report: to whom, how often, and what happens when a side is
 * destroyed, switched off, or frozen in time. The constructor sets a box flying at a volume; a
 * test then lets time pass or changes an object and compares the probes' timelines. Entries carry
 * the other side's tag, so the mover logs PickTrigger and the volume logs Player.
 */
#include "tests/physics/PhysicsFixture.h"

namespace gw::test {
namespace {

using Names = std::vector<std::string>;

// A 1 m box heading along +z at 10 m/s, with no gravity, towards a volume 2 m deep at z = 10.
class TriggerTest : public PhysicsFixture {
protected:
    TriggerTest()
        : volume(Volume("volume", "PickTrigger", {0, 0, 10}, {4, 4, 2})),
          mover(Mover("mover", "Player", {0, 0, 0})),
          body(*mover.GetComponent<Rigidbody>()) {
        body.useGravity = false;
        body.SetVelocity({0, 0, 10});
    }
    /// Runs until the mover is inside the volume, then holds it there.
    void StopInside() {
        // After one second at 10 m/s the box is centred at z = 10, the middle of the volume. A
        // failed ASSERT ends only this helper, not the test that called it.
        Seconds(1.0);
        ASSERT_EQ(Of("mover"), Names{"mover enter PickTrigger"});
        body.SetVelocity({0, 0, 0});
        Frames(2);
    }

    // Members are initialised in this order, whatever the constructor's list says. `body` is read
    // out of `mover`, so it must stay declared after it.
    GameObject& volume;
    GameObject& mover;
    Rigidbody& body;
};

TEST_F(TriggerTest, PassingThroughGivesOneEnterAndOneLeaveToBothSides) {
    Seconds(3);
    EXPECT_EQ(Of("mover"), (Names{"mover enter PickTrigger", "mover exit PickTrigger"}));
    EXPECT_EQ(Of("volume"), (Names{"volume enter Player", "volume exit Player"}));
    // The front face reaches z = 9 at 0.85 s and the back face clears z = 11 at 1.15 s.
    const double entered = log.FrameOf("mover enter PickTrigger") / 60.0;
    const double left = log.FrameOf("mover exit PickTrigger") / 60.0;
    // Set 0.01 s after the moment worked out above; the tolerance of 0.04 s is two physics steps,
    // which covers the rounding to steps and frames.
    EXPECT_NEAR(entered, 0.86, 0.04);
    EXPECT_NEAR(left, 1.16, 0.04);
}

TEST_F(TriggerTest, ReenteringAfterLeavingEntersAgain) {
    Seconds(2);
    // The box is at z = 20 by now; two seconds backwards bring it to z = 0, through the whole
    // volume again.
    body.SetVelocity({0, 0, -10});
    Seconds(2);
    EXPECT_EQ(Of("mover"), (Names{"mover enter PickTrigger", "mover exit PickTrigger", "mover enter PickTrigger",
                                  "mover exit PickTrigger"}));
}

TEST_F(TriggerTest, StayingInsideEntersOnlyOnce) {
    StopInside();
    Seconds(2);
    EXPECT_EQ(Of("mover"), Names{"mover enter PickTrigger"});
    EXPECT_EQ(Of("volume"), Names{"volume enter Player"});
}

TEST_F(TriggerTest, AVolumeDestroyedWhileInsideReportsNoLeave) {
    StopInside();
    Destroy(volume);
    // Lets the removal take effect before the box sets off, so leaving the old place meets no
    // volume. The checks below go by label and need no live object.
    Frames(1);
    body.SetVelocity({0, 0, 10});
    Seconds(2);
    EXPECT_EQ(Of("mover"), Names{"mover enter PickTrigger"});
    EXPECT_EQ(Of("volume"), Names{"volume enter Player"});
}

TEST_F(TriggerTest, ADeactivatedVolumeIsSilentAndEntersAgainWhenBack) {
    StopInside();
    volume.SetActive(false);
    Seconds(1);
    EXPECT_EQ(Of("mover"), Names{"mover enter PickTrigger"}) << "no leave when the volume goes away";
    // Switching off forgets the pair without an exit, so coming back counts as a fresh meeting:
    // two enters in a row.
    volume.SetActive(true);
    Frames(3);
    EXPECT_EQ(Of("mover"), (Names{"mover enter PickTrigger", "mover enter PickTrigger"}));
}

TEST_F(TriggerTest, AStaticVolumeReportsAKinematicBodyMovedByItsTransform) {
    body.isKinematic = true;
    mover.transform().SetPosition({0, 0, 10});
    // The body must be inside during a step to be seen; a jump straight from z = 0 to 20 would
    // pass over the volume.
    Frames(2);
    mover.transform().SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_EQ(Of("mover"), (Names{"mover enter PickTrigger", "mover exit PickTrigger"}));
    EXPECT_EQ(Of("volume"), (Names{"volume enter Player", "volume exit Player"}));
}

TEST_F(TriggerTest, StaticCollidersInsideAVolumeStayQuiet) {
    GameObject& post = world.CreateObject("post");
    post.transform().SetPosition({1, 0, 10});
    post.AddComponent<BoxCollider>();
    Probe(post);
    // Leaves the post and the volume as the only pair, and neither has a Rigidbody.
    mover.SetActive(false);
    Seconds(1);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TriggerTest, AChildColliderReportsToItsObjectAndToTheBodysObject) {
    mover.GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject& bumper = world.CreateObject("bumper", &mover.transform());
    bumper.tag = "Bumper";
    bumper.transform().SetLocalPosition({0, 0, 1});
    bumper.AddComponent<BoxCollider>();
    Probe(bumper);
    // The bumper's front face is 1.5 m ahead of the mover's centre and reaches z = 9 at 0.75 s.
    // The mover's own box would need 0.85 s, and it is disabled, so the mover's entry comes
    // through its child.
    Seconds(0.8);
    EXPECT_EQ(Of("bumper"), Names{"bumper enter PickTrigger"}) << "the bumper 1 m ahead arrives first";
    EXPECT_EQ(Of("mover"), Names{"mover enter PickTrigger"});
    EXPECT_EQ(Of("volume"), Names{"volume enter Bumper"});
}

TEST_F(TriggerTest, ABodysOwnVolumeDoesNotReportTheBodyItself) {
    GameObject& sensor = world.CreateObject("sensor", &mover.transform());
    auto& box = sensor.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Large enough to enclose the mover's own 1 m box, so the two overlap from the start and only
    // their shared body keeps them quiet.
    box.size = {3, 3, 3};
    Probe(sensor);
    volume.SetActive(false);
    Seconds(0.5);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TriggerTest, AtTimeScaleZeroNothingStepsAndNothingReports) {
    world.SetTimeScale(0);
    const int64_t steps = physics().stepCount();
    Seconds(3);
    EXPECT_EQ(physics().stepCount(), steps);
    EXPECT_EQ(mover.transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(log.entries.empty());
    world.SetTimeScale(1);
    // The box has not moved during the pause, so one second from z = 0 puts it inside the volume.
    Seconds(1);
    EXPECT_EQ(Of("mover"), Names{"mover enter PickTrigger"});
}

TEST_F(TriggerTest, AVolumeThatDestroysItselfInItsCallbackStopsTheRest) {
    // The probe logs before it destroys its object, so the volume's own entry survives. The test
    // relies on the volume being called before the mover.
    volume.GetComponent<TriggerProbe>()->destroySelfOnEnter = true;
    Seconds(3);
    EXPECT_EQ(Of("volume"), Names{"volume enter Player"});
    EXPECT_TRUE(Of("mover").empty()) << "the volume was gone before the mover's turn";
}

}  // namespace
}  // namespace gw::test
