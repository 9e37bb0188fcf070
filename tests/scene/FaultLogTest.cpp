// A scene with a reference left out: the physics-step script stops at it every step,
// and the log tells the fault once, then how often it came again.
#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

/// Uses both references every physics step; counts the steps begun and those that got through.
class StepUser : public Script {
    GW_TYPE(StepUser)
  public:
    Ref<GameObject> body;
    Ref<GameObject> arm;
    int steps = 0;
    int through = 0;

    void FixedUpdate() override {
        ++steps;
        body->SetActive(true);
        arm->SetActive(true);
        ++through;
    }
};

GW_REGISTER(StepUser) { type.Field("body", &StepUser::body).Field("arm", &StepUser::arm); }

class FaultLogTest : public SceneFixture {
  protected:
    void Open(const std::string& scene) {
        const LoadResult loaded = SceneManager::LoadSceneNow(scene);
        ASSERT_TRUE(loaded.ok) << loaded.error;
    }
    // The captured lines that contain `fragment`, in order.
    static std::vector<std::string> Lines(const std::string& fragment) {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured())
            if (l.text.find(fragment) != std::string::npos) out.push_back(l.text);
        return out;
    }
    // The repeat counts told by the summary lines among `lines`; -1 for the first line.
    static std::vector<long> Repeats(const std::vector<std::string>& lines) {
        std::vector<long> out;
        for (const std::string& l : lines) {
            const size_t at = l.find(" (repeated ");
            out.push_back(at == std::string::npos ? -1 : std::stol(l.substr(at + 11)));
        }
        return out;
    }
};

const char* kBodyHole = "MissingReference in 'Excavator' StepUser.FixedUpdate: 'body' is not set";
const char* kArmHole = "MissingReference in 'Loader' StepUser.FixedUpdate: 'arm' is not set";

TEST_F(FaultLogTest, AFaultEveryPhysicsStepForAMinuteIsLoggedOncePlusSummaries) {
    Open("OneHole");
    Seconds(60);
    Log::EndScene(world.realtime());
    const StepUser& user = Get<StepUser>("Excavator");
    EXPECT_EQ(user.steps, 3000) << "50 steps a second";
    EXPECT_EQ(user.through, 0) << "each step still stops at the missing reference";

    const std::vector<std::string> lines = Lines("'body' is not set");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], kBodyHole) << "the first is written as it always was";
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(lines[i].substr(lines[i].size() - 18), " in the last 16 s)") << lines[i];
    long told = 0;
    for (long n : Repeats(lines)) told += std::max(n, 0L);
    EXPECT_EQ(told + 1, user.steps) << "every repeat is counted in a summary";
    EXPECT_EQ(ErrorCount(), 5);
}

TEST_F(FaultLogTest, AFaultThatStopsIsToldAtTheNextIntervalNotLater) {
    Open("OneHole");
    Seconds(2);
    StepUser& user = Get<StepUser>("Excavator");
    user.body = world.Find("Boom")->SelfRef();  // mended: the steps get through from now on
    const int repeats = user.steps - 1;
    Seconds(13);
    EXPECT_EQ(Lines(kBodyHole).size(), 1u) << "not before the interval";
    Seconds(2);
    EXPECT_EQ(Repeats(Lines(kBodyHole)), (std::vector<long>{-1, repeats}));
    Log::EndScene(world.realtime());
    EXPECT_EQ(Lines(kBodyHole).size(), 2u) << "nothing more to tell";
}

TEST_F(FaultLogTest, TwoDifferentMissingReferencesAreEachLoggedOnce) {
    Open("TwoHoles");
    Seconds(5);
    EXPECT_EQ(Lines(kBodyHole), std::vector<std::string>{kBodyHole});
    EXPECT_EQ(Lines(kArmHole), std::vector<std::string>{kArmHole});
    EXPECT_EQ(ErrorCount(), 2) << "no summary before the interval or the scene's end";
}

TEST_F(FaultLogTest, AfterASceneReloadTheFaultIsLoggedOnceAgain) {
    Open("OneHole");
    Seconds(5);
    SceneManager::ReloadScene();
    Seconds(5);
    const std::vector<std::string> lines = Lines(kBodyHole);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Repeats(lines)[0], -1);
    EXPECT_GT(Repeats(lines)[1], 200) << "the first scene's repeats, told when it ended";
    EXPECT_EQ(lines[2], kBodyHole) << "the reloaded scene's first fault";
}

}  // namespace
}  // namespace gw::test
