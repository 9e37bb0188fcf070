#include <cmath>
#include <vector>

#include "tests/arm/ArmFixture.h"

namespace groundworks::test {
namespace {

using B = ButtonType;
using ArmTest = ArmFixture;

TEST_F(ArmTest, FirstArmRunsToItsUpperLimitAndTheHolderGetsThereFirst) {
    arm->speed = 1;
    Hold(B::arm1down);
    int armAt = -1, holderAt = -1;
    float lastArm = -20, lastHolder = -19;
    for (int step = 1; step <= 600; ++step) {
        Steps(1);
        const float a = Angle(arm->firstArm), h = Angle(arm->firstArmShaftHolder);
        ASSERT_GE(a, lastArm);
        ASSERT_GE(h, lastHolder);
        ASSERT_LE(a, 30.0f);
        ASSERT_LE(h, 32.5f);
        if (a == 30.0f && armAt < 0) armAt = step;
        if (h == 32.5f && holderAt < 0) holderAt = step;
        lastArm = a;
        lastHolder = h;
    }
    // 50 degrees at 5 a second, 51.5 at 5.2 a second.
    EXPECT_NEAR(armAt, 500, 1);
    EXPECT_NEAR(holderAt, 496, 1);
    EXPECT_LT(holderAt, armAt);
    EXPECT_EQ(Angle(arm->firstArm), 30.0f);
    EXPECT_EQ(Angle(arm->firstArmShaftHolder), 32.5f);
    EXPECT_TRUE(Untouched(arm->firstArmShafit)) << "bound but never moved";
    EXPECT_TRUE(Untouched(arm->secondArm));
}

TEST_F(ArmTest, FirstArmUpFromRestStaysAtItsLowerLimitButIsWritten) {
    Hold(B::arm1up);
    Steps(3);
    EXPECT_EQ(arm->firstArm->localEulerAngles(), Vec3(-20, 0, 0));
    EXPECT_EQ(arm->firstArmShaftHolder->localEulerAngles(), Vec3(-19, 0, 0));
}

// The step is speed times factor, then times the fixed step, in single precision: at
// these speeds the other orders round differently.
TEST_F(ArmTest, StepIsSpeedTimesFactorThenTimesTheFixedStep) {
    arm->speed = 68;
    Hold(B::arm1down);
    Steps(1);
    const float s = 68;
    EXPECT_EQ(Angle(arm->firstArm), -20.0f + kDt * (s * 5.0f));
    EXPECT_NE(Angle(arm->firstArm), -20.0f + (kDt * s) * 5.0f) << "the case must tell the orders apart";
    EXPECT_EQ(Angle(arm->firstArmShaftHolder), -19.0f + kDt * (s * 5.2f));
    EXPECT_NE(Angle(arm->firstArmShaftHolder), -19.0f + (kDt * s) * 5.2f);
}

TEST_F(ArmTest, ShaftHolderSlowsDownOnceNoLongerAboveMinus7_5) {
    Hold(B::bucketdown);
    std::vector<float> holder{0};
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        holder.push_back(Angle(arm->armShaftHolder));
    }
    // speed 10: 1.5 x 10 degrees a second is 0.3 a step, 0.95 x 10 is 0.19 a step.
    int slowFrom = -1;
    for (size_t i = 1; i < holder.size(); ++i) {
        const float drop = holder[i - 1] - holder[i];
        if (holder[i] == -9.5f && drop < 0.19f - 1e-4f) continue;  // resting on the limit
        if (holder[i - 1] > -7.5f) {
            EXPECT_NEAR(drop, 0.3f, 1e-4f) << "step " << i;
        } else {
            EXPECT_NEAR(drop, 0.19f, 1e-4f) << "step " << i;
            if (slowFrom < 0) slowFrom = static_cast<int>(i);
        }
    }
    EXPECT_GE(slowFrom, 25);
    EXPECT_LE(slowFrom, 27);
    EXPECT_EQ(holder.back(), -9.5f);
    EXPECT_EQ(Angle(arm->secondArm), -60.0f);  // 60 degrees at 6 x 10 a second: 1 s
    EXPECT_EQ(Angle(arm->armShaft), 52.0f);    // 52 degrees at 5.2 x 10 a second: 1 s
}

TEST_F(ArmTest, SecondArmUpAtRestChangesNothingButWritesItsThreePieces) {
    Hold(B::bucketup);
    Steps(1);
    EXPECT_EQ(arm->secondArm->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->armShaft->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->armShaftHolder->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_TRUE(Untouched(arm->bucket));
}

// Coming back up from the bottom, the holder stands still while the shaft is at 37 or
// more, follows at the speed between 13 and 37 and at twice the speed below 13.
TEST_F(ArmTest, ShaftHolderFollowsTheShaftBackUpByBands) {
    Hold(B::bucketdown);
    Steps(100);
    ASSERT_EQ(Angle(arm->armShaft), 52.0f);
    ASSERT_EQ(Angle(arm->armShaftHolder), -9.5f);
    Hold(B::bucketdown, false);
    Hold(B::bucketup);
    float last = -9.5f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const float a = Angle(arm->armShaft), h = Angle(arm->armShaftHolder);
        const float rise = h - last;
        if (h == 0.0f) break;
        const float expected = a >= 37 ? 0.0f : a > 13 ? 0.2f : a < 13 ? 0.4f : 0.0f;
        EXPECT_NEAR(rise, expected, 1e-4f) << "shaft at " << a;
        last = h;
    }
    EXPECT_EQ(Angle(arm->armShaftHolder), 0.0f);
}

struct BucketCase {
    const char* name;
    int speed;
    int steps;
    float bucket, shaft, holder;  // expected angles, degrees
    bool exact;                   // compared exactly rather than to 1e-3
};

class BucketUp : public ArmFixture, public ::testing::WithParamInterface<BucketCase> {};

TEST_P(BucketUp, ShaftRateAndHolderFollowTheNewBucketAngle) {
    const BucketCase& c = GetParam();
    arm->speed = c.speed;
    Hold(B::arm2up);
    Steps(c.steps);
    const float tol = c.exact ? 0.0f : 1e-3f;
    EXPECT_NEAR(Angle(arm->bucket), c.bucket, tol);
    EXPECT_NEAR(Angle(arm->bucketShafit), c.shaft, 1e-3f);
    EXPECT_NEAR(Angle(arm->bucketHolder), c.holder, tol);
    EXPECT_EQ(arm->bucketHolder->localEulerAngles().y, 0.0f) << "the holder is written in every case";
}

INSTANTIATE_TEST_SUITE_P(
    Arm, BucketUp,
    ::testing::Values(
        // 0.38 degrees down: the slow shaft rate, holder still.
        BucketCase{"above", 1, 1, -0.38f, 4.75f + 0.02f * 16.865f, 0, false},
        // 0.02 x (125 x -19) rounds to exactly -47.5: the fast shaft rate, holder still.
        BucketCase{"exactly", 125, 1, -47.5f, 4.75f + 0.02f * 125 * 21.2f, 0, true},
        // first step to -26.6 (slow rate), second to -53.2: fast rate and the holder rises.
        BucketCase{"below", 70, 2, -53.2f, 4.75f + 1.4f * 16.865f + 1.4f * 21.2f, 1.68f, false},
        // the bucket stops at -95, the shaft at 100 and the holder at 3.
        BucketCase{"limits", 100, 20, -95, 100, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmTest, BucketDownLowersTheShaftAtTheRateOfTheNewAngle) {
    arm->speed = 70;
    Hold(B::arm2up);
    Steps(2);  // bucket -53.2, shaft about 58.04, holder 1.68
    const float shaft = Angle(arm->bucketShafit);
    Hold(B::arm2up, false);
    Hold(B::arm2down);
    Steps(1);
    // Back at -26.6, above -47.5: the slow rate, and the holder stays where it was.
    EXPECT_NEAR(Angle(arm->bucket), -26.6f, 1e-3f);
    EXPECT_NEAR(Angle(arm->bucketShafit), shaft - 1.4f * 16.865f, 1e-3f);
    EXPECT_NEAR(Angle(arm->bucketHolder), 1.68f, 1e-3f);
}

TEST_F(ArmTest, SpeedZeroKeepsEveryJointButWritesItAndTheBodyStillTurns) {
    arm->speed = 0;
    for (B b : {B::baseLeft, B::arm1up, B::arm1down, B::arm2up, B::arm2down, B::bucketup, B::bucketdown}) Hold(b);
    Steps(50);
    EXPECT_EQ(arm->firstArm->localEulerAngles(), Vec3(-20, 0, 0));
    EXPECT_EQ(arm->firstArmShaftHolder->localEulerAngles(), Vec3(-19, 0, 0));
    EXPECT_EQ(arm->secondArm->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->armShaft->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->armShaftHolder->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->bucket->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(arm->bucketShafit->localEulerAngles(), Vec3(4.75f, 0, 0));
    EXPECT_EQ(arm->bucketHolder->localEulerAngles(), Vec3(0, 0, 0));
    const Quat expected = gw::EulerToQuat(Vec3(0, -10, 0));
    EXPECT_NEAR(std::abs(glm::dot(arm->mainBody->localRotation(), expected)), 1.0f, 1e-5f);
}

// The body turns about its own (tilted) up axis, 10 degrees a second either way.
TEST_F(ArmTest, BodyTurnsAboutItsOwnUpAxis) {
    const Quat tilt = gw::EulerToQuat(Vec3(30, 0, 0));
    arm->mainBody->SetLocalRotation(tilt);
    Hold(B::baseRight);
    Steps(100);
    const Quat expected = tilt * gw::EulerToQuat(Vec3(0, 20, 0));
    EXPECT_NEAR(std::abs(glm::dot(arm->mainBody->localRotation(), expected)), 1.0f, 1e-5f);
    Hold(B::baseLeft);
    Steps(50);
    EXPECT_NEAR(std::abs(glm::dot(arm->mainBody->localRotation(), expected)), 1.0f, 1e-5f)
        << "left and right together cancel";
}

TEST_F(ArmTest, APieceJumpsFromItsScenePoseToTheStoredAnglePlusOneStep) {
    Hold(B::arm1down);
    Steps(1);
    EXPECT_EQ(arm->firstArm->localEulerAngles(), Vec3(-20.0f + kDt * (10.0f * 5.0f), 0, 0));
    EXPECT_TRUE(Untouched(arm->bucket));
    EXPECT_TRUE(Untouched(arm->secondArm));
}

TEST_F(ArmTest, NothingMovesWhileTheGameIsStopped) {
    Hold(B::arm1down);
    world.SetTimeScale(0);
    for (int i = 0; i < 30; ++i) world.Tick(kDt);
    EXPECT_TRUE(Untouched(arm->firstArm));
}

// ---- Sound ------------------------------------------------------------------------

// One step of a sound case: the buttons to set (true) or let go (false), then what the
// source does after the step: "loop" (the motor, looping), "end" (the end sound once),
// "-" (as before), and how many sounds were started since the case began.
struct SoundStep {
    std::vector<std::pair<B, bool>> buttons;
    const char* state;
    int starts;
};
struct SoundCase {
    const char* name;
    bool motorFromScene;  // the source holds the motor clip before any button
    std::vector<SoundStep> steps;
};

class ArmSound : public ArmFixture, public ::testing::WithParamInterface<SoundCase> {
protected:
    std::string State() const {
        if (source->clip.TryGet() == motor.get() && source->loop && source->isPlaying()) return "loop";
        if (source->clip.TryGet() == endSound.get() && !source->loop && source->isPlaying()) return "end";
        return source->clip.TryGet() == motor.get() ? "motor clip, not looping" : "silent";
    }
};

TEST_P(ArmSound, GroupsShareOneSource) {
    const SoundCase& c = GetParam();
    if (c.motorFromScene) source->clip = Ref<AudioClip>(motor);
    const int before = Starts();
    int index = 0;
    for (const SoundStep& s : c.steps) {
        for (auto [b, held] : s.buttons) Hold(b, held);
        Steps(1);
        ++index;
        EXPECT_EQ(State(), s.state) << "after step " << index;
        EXPECT_EQ(Starts() - before, s.starts) << "after step " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arm, ArmSound,
    ::testing::Values(
        SoundCase{"BodyHeldThenLetGo", false,
                  {{{{B::baseLeft, true}}, "loop", 1},
                   {{}, "loop", 1},
                   {{{B::baseLeft, false}}, "end", 2},
                   {{}, "end", 2}}},
        SoundCase{"HingeHeldThenLetGo", false,
                  {{{{B::bucketup, true}}, "loop", 1}, {{{B::bucketup, false}}, "end", 2}}},
        // One loop, started by the body group: the hinge group owns no end sound.
        SoundCase{"HingeLetGoFirstChangesNothing", false,
                  {{{{B::arm1down, true}}, "loop", 1},
                   {{{B::arm2up, true}}, "loop", 1},
                   {{{B::arm2up, false}}, "loop", 1},
                   {{{B::arm1down, false}}, "end", 2}}},
        // The body's end sound starts and the hinge group's loop replaces it in the same
        // step; the end sound comes again when the hinge button is let go.
        SoundCase{"BodyLetGoFirstHandsTheLoopToTheHinge", false,
                  {{{{B::baseRight, true}}, "loop", 1},
                   {{{B::bucketdown, true}}, "loop", 1},
                   {{{B::baseRight, false}}, "loop", 3},
                   {{{B::bucketdown, false}}, "end", 4}}},
        SoundCase{"MotorClipAlreadyOnTheSource", true,
                  {{{{B::baseLeft, true}, {B::arm2down, true}}, "motor clip, not looping", 0},
                   {{{B::baseLeft, false}, {B::arm2down, false}}, "motor clip, not looping", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace groundworks::test
