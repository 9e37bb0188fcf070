/*
 * Drives coroutine sequences through a simulated world and checks on which frame each step runs
 * and when a sequence ends. Runner's coroutines write notes through a global pointer into the
 * fixture's Timeline, which records the frame of each note. A test starts a sequence, advances the
 * world with Frames, then compares the names or the frame distances from the start. Starting runs
 * the first step inside the call; later steps need frames to pass.
 */
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

Timeline* gLog = nullptr;
void Note(const std::string& what) { gLog->Add(what); }

class Runner : public Script {
    GW_TYPE(Runner)
public:
    // No test assigns it; the fixture just gives it the label that the error text quotes.
    Ref<GameObject> missing;

    Sequence Steps(double first, double second) {
        Note("step1");
        co_await Wait(first);
        Note("step2");
        co_await Wait(second);
        Note("step3");
    }
    Sequence RealSteps(double seconds) {
        Note("real1");
        co_await WaitRealtime(seconds);
        Note("real2");
    }
    Sequence SwitchSelfOff() {
        Note("before");
        gameObject().SetActive(false);
        Note("after");  // the step runs on to its wait
        co_await Wait(0.1);
        Note("never");
    }
    Sequence UsesMissing() {
        Note("m1");
        co_await Wait(0.1);
        missing->SetActive(true);
        Note("m2");
    }
    Sequence StopsEveryone() {
        Note("inner");
        // The outer sequence is still on the call stack here, and a coroutine may be destroyed
        // only while suspended, so stopping it has to wait until its step ends.
        StopAllSequences();  // the outer sequence is mid-step too
        co_await Wait(0.1);
        Note("inner never");
    }
    Sequence StartsOneThatStopsEveryone() {
        Note("outer");
        StartSequence(StopsEveryone());
        Note("outer goes on");  // the step runs on to its wait
        co_await Wait(0.1);
        Note("outer never");
    }
    Sequence ZeroWaits() {
        for (int i = 0; i < 3; ++i) {
            Note("z");
            // Even a wait of zero gives up the rest of the frame, so the three notes land on three
            // frames.
            co_await Wait(0);
        }
    }
};

GW_REGISTER(Runner) {}

class SequenceTest : public WorldFixture {
protected:
    SequenceTest() {
        gLog = &log;
        object = &world.CreateObject("runner");
        runner = &object->AddComponent<Runner>();
        runner->missing.SetLabel("missing");
        // A frame has already passed when a test body begins, so tests measure from Start() and
        // not from frame 0.
        Frames(1);
    }
    // The Timeline is destroyed before the base class and its world, so the pointer must not
    // outlive it. No sequence may write a note after this.
    ~SequenceTest() override { gLog = nullptr; }
    int64_t Start() const { return world.frameCount(); }

    Timeline log;
    GameObject* object;
    Runner* runner;
};

TEST_F(SequenceTest, CallingRunsNothingStartingRunsFirstStepAtOnce) {
    // Calling the coroutine only creates it, suspended; the handle is then moved into
    // StartSequence, which runs it up to its first wait.
    Sequence s = runner->Steps(1, 1);
    EXPECT_TRUE(log.entries.empty());
    runner->StartSequence(std::move(s));
    EXPECT_EQ(log.Names(), std::vector<std::string>{"step1"});
}

TEST_F(SequenceTest, GameWaitEndsOnTheExactFrame) {
    const int64_t begin = Start();
    runner->StartSequence(runner->Steps(2, 0.5));
    Frames(200);
    EXPECT_EQ(log.FrameOf("step2") - begin, 120) << "2 s at 60 fps is the 120th frame";
    // The second wait counts from the frame where step2 ran: 120 + 30 = 150.
    EXPECT_EQ(log.FrameOf("step3") - begin, 150);
}

struct ClockCase {
    const char* name;
    float timeScale;
    bool realTime;
    int expectedFrames;  // -1: does not resume within the run
};

class SequenceClock : public SequenceTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SequenceClock, WaitsCountTheirOwnClock) {
    const ClockCase& c = GetParam();
    world.SetTimeScale(c.timeScale);
    const int64_t begin = Start();
    if (c.realTime) runner->StartSequence(runner->RealSteps(1));
    else runner->StartSequence(runner->Steps(1, 100));
    Frames(300);
    const int64_t at = log.FrameOf(c.realTime ? "real2" : "step2");
    // FrameOf gives -1 for a missing note, which must be kept as it is; subtracting begin would
    // turn it into some other number.
    EXPECT_EQ(at == -1 ? -1 : at - begin, c.expectedFrames);
}

// At half scale a frame adds 1/120 s of game time, so 1 s takes 120 frames. At scale 0 the game
// clock stands still, while a real-time wait takes 60 frames at either scale.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceClock,
                         ::testing::Values(ClockCase{"GameAtScale1", 1, false, 60}, ClockCase{"GameAtScaleHalf", 0.5f, false, 120},
                                           ClockCase{"GameAtScale0", 0, false, -1}, ClockCase{"RealAtScale0", 0, true, 60},
                                           ClockCase{"RealAtScale2", 2, true, 60}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SequenceTest, EndsForGoodWhenOwnerDeactivatedAndDoesNotResumeOnReturn) {
    runner->StartSequence(runner->Steps(0.5, 0.5));
    // Ten frames fall inside the first wait, which would end on frame 30. The 120 frames after the
    // return leave ample time for step2 to show up if the sequence had survived.
    Frames(10);
    object->SetActive(false);
    Frames(10);
    object->SetActive(true);
    Frames(120);
    EXPECT_EQ(log.Names(), std::vector<std::string>{"step1"});
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, EndsWhenAnAncestorIsDeactivatedOrDestroyed) {
    GameObject& parent = world.CreateObject("parent");
    object->transform().SetParent(&parent.transform());
    runner->StartSequence(runner->Steps(0.5, 0.5));
    // The runner's object is a child of parent and goes with it, though nothing touches it
    // directly.
    Destroy(parent);
    Frames(120);
    EXPECT_EQ(log.Names(), std::vector<std::string>{"step1"});
}

TEST_F(SequenceTest, DisablingTheScriptDoesNotStopItsSequences) {
    runner->StartSequence(runner->Steps(0.5, 0.5));
    runner->SetEnabled(false);
    Frames(60);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"step1", "step2", "step3"}));
}

TEST_F(SequenceTest, StepThatDeactivatesItsOwnerRunsToItsWait) {
    runner->StartSequence(runner->SwitchSelfOff());
    // Switching the object back on before any frame has run does not save the sequence: the
    // deactivation in its first step already ended it.
    object->SetActive(true);
    Frames(60);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"before", "after"}));
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
    object->SetActive(false);
    runner->StartSequence(runner->Steps(1, 1));
    // Not even the first step runs, unlike a start on an active object.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(Log::ContainsError("inactive"));
}

TEST_F(SequenceTest, BelongsToTheObjectItWasStartedOnNotItsClass) {
    GameObject& other = world.CreateObject("other");
    Runner& starter = other.AddComponent<Runner>();
    starter.StartSequence(runner->Steps(0.5, 0.5));  // runner's sequence, started on `other`
    // The coroutine's this is runner, but its life follows the object of the script that started
    // it, so switching runner's object off changes nothing.
    object->SetActive(false);
    Frames(60);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"step1", "step2", "step3"}));
}

TEST_F(SequenceTest, MissingReferenceStopsOnlyThatSequence) {
    runner->StartSequence(runner->UsesMissing());
    // The first sequence fails after 0.1 s, on frame 6, while this one is still waiting for frames
    // 12 and 24; both steps must still come.
    runner->StartSequence(runner->Steps(0.2, 0.2));
    Frames(60);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::ContainsError("'missing' is not set"));
    EXPECT_EQ(log.FrameOf("m2"), -1);
    EXPECT_NE(log.FrameOf("step3"), -1);
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, ResumesAtMostOncePerFrame) {
    const int64_t begin = Start();
    runner->StartSequence(runner->ZeroWaits());
    Frames(5);
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].frame - begin, 0);
    EXPECT_EQ(log.entries[1].frame - begin, 1);
    EXPECT_EQ(log.entries[2].frame - begin, 2);
}

TEST_F(SequenceTest, StoppingASequenceWhoseStepStartedTheRunningOneEndsItAfterItsStep) {
    runner->StartSequence(runner->StartsOneThatStopsEveryone());
    Frames(30);
    // "outer goes on" comes after the stop because the outer step finishes once the inner one
    // returns to it. Neither sequence resumes after its 0.1 s wait.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"outer", "inner", "outer goes on"}));
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopAllSequencesStopsOnlyThisScriptsOnes) {
    GameObject& other = world.CreateObject("other");
    Runner& second = other.AddComponent<Runner>();
    runner->StartSequence(runner->Steps(0.5, 0.5));
    second.StartSequence(second.RealSteps(0.5));
    runner->StopAllSequences();
    Frames(60);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"step1", "real1", "real2"}));
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(SequenceTest, SequencesOfRemovedObjectsAreFreedAtOnce) {
    runner->StartSequence(runner->Steps(600, 600));
    EXPECT_EQ(world.LiveSequenceCount(), 1u);
    world.DestroySceneObjects();
    // No frame runs between the removal and this check, so the freeing cannot be left to the next
    // update.
    EXPECT_EQ(world.LiveSequenceCount(), 0u) << "a long wait must not keep its frame alive";
}

TEST_F(SequenceTest, DeactivatedOwnersSequencesAreFreedAtTheEndOfTheFrame) {
    runner->StartSequence(runner->Steps(600, 600));
    object->SetActive(false);
    // Deactivation may leave the freeing to the end of the frame, so one frame has to pass before
    // the count is checked.
    Frames(1);
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(SequenceTest, FloatWaitsEndOnTheirFrameAtFiftyFramesASecond) {
    const int64_t begin = Start();
    runner->StartSequence(runner->Steps(0.1f, 0.3f));  // floats are a hair over 0.1 and 0.3
    Frames(40, 0.02);
    // Five frames of 0.02 s add up to 0.1, a hair less than 0.1f as a double. A strict comparison
    // would resume on frame 6, so the wait needs a small tolerance. The second wait adds 15
    // frames, giving 20.
    EXPECT_EQ(log.FrameOf("step2") - begin, 5);
    EXPECT_EQ(log.FrameOf("step3") - begin, 20);
}

}  // namespace
}  // namespace gw::test
