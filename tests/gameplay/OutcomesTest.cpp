// How a level ends or is left: each outcome's timings in game time (an ad holding the
// game still does not count), what the player sees at the end, and the ways out.
#include <functional>

#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

// -1 means the key was never written, as the fixture empties the store before each test.
int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

struct Outcome {
    const char* op;                           // the registered operation a panel or trigger calls
    bool adBreak;                             // overlay, banner, 2 s, interstitial, 4 s
    double seconds;                           // until the end state, without the ad's hold
    // A pointer to member, because the table is built before a controller exists; g.*o.endPanel
    // picks the panel from the one under test.
    Ref<GameObject> GamePlay::*endPanel;
    std::function<void(GamePlayFixture&, GamePlay&)> check;
};

void PrintTo(const Outcome& o, std::ostream* out) { *out << o.op; }

class OutcomeTest : public GamePlayFixture, public ::testing::WithParamInterface<Outcome> {
protected:
    // Goes by name, as a panel or trigger does, which covers both kinds of operation: pause runs
    // when called, while fail returns a sequence that has to be started.
    void Call(const std::string& op) {
        GamePlay& g = Controller();
        ASSERT_TRUE(TypeRegistry::Instance().Call(g.gameObject(), &g, op, {})) << op;
    }
};

TEST_P(OutcomeTest, EndsOnItsPanelAfterItsWaits) {
    const Outcome o = GetParam();
    Play(3);
    GamePlay& g = Controller();
    // The call falls between frames 1 and 2, so the waits are counted from frame 2, 1/60 s after
    // the start.
    const double begin = 1.0 / 60;
    Call(o.op);
    const double end = begin + o.seconds + (o.adBreak ? AdHoldSeconds() : 0);

    bool overlaySeen = false;
    // Steps frame by frame, since the overlay has come and gone by the end. Frames go on counting
    // while the ad holds time scale at 0, which is why end includes the hold. For ReportSystem the
    // loop stops at frame 476 and At(end + 0.1) goes on to 488, so the panel must appear within
    // those 12 frames.
    while (world.frameCount() < 1 + std::llround((end - 0.1) * 60)) {
        overlaySeen |= Active(g.Adloading);
        Frames(1);
    }
    EXPECT_FALSE(Active(g.*o.endPanel)) << "0.1 s early";
    EXPECT_EQ(overlaySeen, o.adBreak);
    At(end + 0.1);
    EXPECT_TRUE(Active(g.*o.endPanel));
    EXPECT_FALSE(Active(g.Adloading));
    o.check(*this, g);
    EXPECT_EQ(ErrorCount(), 0);
}

// The 6 s are the 2 s and 4 s waits around the interstitial. ReportSystem has no ad: its report
// panel closes at 6.5 s and the end comes 1.5 s later.
INSTANTIATE_TEST_SUITE_P(
    Table, OutcomeTest,
    ::testing::Values(
        Outcome{"fail", true, 6, &GamePlay::FailPanel,
                [](GamePlayFixture&, GamePlay& g) {
                    EXPECT_FALSE(g.activeTimer);
                    EXPECT_EQ(Time::timeScale(), 0.0f);
                    EXPECT_EQ(Pref("TotalCash"), -1);
                }},
        Outcome{"complete", true, 6, &GamePlay::CompletePanel,
                [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_FALSE(g.activeTimer);
                    EXPECT_FALSE(f.Active(g.UI));
                    EXPECT_EQ(f.VehicleBody().drag, 15.0f);
                    EXPECT_EQ(Pref("Level3"), 1);
                    EXPECT_EQ(Pref("TotalCash"), 500);
                    EXPECT_EQ(Time::timeScale(), 1.0f);
                }},
        Outcome{"ReportSystem", false, 8, &GamePlay::CompletePanel,
                [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_FALSE(g.activeTimer);
                    EXPECT_FALSE(f.Active(g.ManUi));
                    EXPECT_FALSE(f.Active(g.ReportPanel));
                    EXPECT_EQ(Pref("Level3"), 1);
                    EXPECT_EQ(Pref("TotalCash"), 500);
                    EXPECT_EQ(Time::timeScale(), 1.0f);
                }},
        // The level goes on behind the pause panel, silenced and held back.
        Outcome{"pause", true, 6, &GamePlay::PausePanel, [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_TRUE(g.activeTimer);
                    // About 6.1 s of game time have passed by now, the ad's hold not counted.
                    EXPECT_LT(g.TimeLeft(), GamePlay::kLevelSeconds - 6);  // the countdown ran on
                    EXPECT_EQ(AudioListener::volume(), 0.0f);
                    EXPECT_EQ(f.VehicleBody().drag, 5.0f);
                    EXPECT_EQ(Time::timeScale(), 1.0f);
                }}));

// The report panel shows between 1.5 s and 6.5 s.
TEST_F(GamePlayFixture, ReportPanelShowsForFiveSeconds) {
    Play(3);
    Controller().ReportSystem();
    // 0.05 s is three frames, enough to absorb the frame between the call and the start of its
    // waits.
    At(1.5 - 0.05);
    EXPECT_FALSE(Active(Controller().ReportPanel));
    At(1.5 + 0.05);
    EXPECT_TRUE(Active(Controller().ReportPanel));
    At(6.5 + 0.05);
    EXPECT_FALSE(Active(Controller().ReportPanel));
}

TEST_F(GamePlayFixture, ResumeWhenNotPausedGivesNormalPlay) {
    Play(3);
    // Values unlike those of normal play, so resume has to write each one. It sets fixed values
    // and does not bring back earlier ones.
    AudioListener::SetVolume(0.3f);
    VehicleBody().drag = 7;
    Time::SetTimeScale(0.5f);
    Controller().resume();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(VehicleBody().drag, 0.01f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active(Controller().PausePanel));
}

TEST_F(GamePlayFixture, LevelFailsBehindThePausePanel) {
    Play(3);
    GamePlay& g = Controller();
    g.pause();
    Seconds(6 + AdHoldSeconds() + 0.1);
    ASSERT_TRUE(Active(g.PausePanel));
    GamePlayTestAccess::SetTimeLeft(g, 1);
    // The display rounds, so it reads 00:00 from half a second left and the failure begins partway
    // through this second.
    Seconds(1);
    EXPECT_EQ(TimerText(), "00:00");
    Seconds(6 + AdHoldSeconds() + 0.1);
    EXPECT_TRUE(Active(g.FailPanel));
    EXPECT_TRUE(Active(g.PausePanel));
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(GamePlayFixture, MainMenuFromThePausePanelArrivesWithFullSound) {
    Play(3);
    Controller().pause();
    Seconds(6 + AdHoldSeconds() + 0.1);
    // Asserted first, so that the full volume below has to come from leaving and not from a pause
    // that never silenced anything.
    ASSERT_EQ(AudioListener::volume(), 0.0f);
    Controller().Home();
    EXPECT_TRUE(Active(Controller().Adloading));
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

// Restart and main menu both set time going again, so both work from the stopped
// failure panel; a restart is a fresh controller on the same level.
TEST_F(GamePlayFixture, RestartFromTheFailurePanelReplaysTheLevelAfresh) {
    Play(3);
    GamePlay& g = Controller();
    g.count = 3;
    g.dropSandCount = 2;
    StartOn(g.gameObject(), g.fail());
    Seconds(6 + AdHoldSeconds() + 0.1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Weak, so that the test does not keep the old controller alive. After the reload g must not
    // be used; the check below accepts a controller already freed, or one marked destroyed but
    // still held elsewhere.
    const std::weak_ptr<Component> before = g.weak_from_this();
    g.restart();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(6 + AdHoldSeconds() + 0.1);

    EXPECT_TRUE(before.expired() || before.lock()->IsDestroyed());
    GamePlay& fresh = Controller();
    EXPECT_EQ(fresh.selectedLevel, 3);
    EXPECT_TRUE(Active(fresh.Levels[3]));
    EXPECT_EQ(fresh.count, 0);
    EXPECT_EQ(fresh.dropSandCount, 0);
    EXPECT_TRUE(fresh.activeTimer);
    EXPECT_GT(fresh.TimeLeft(), GamePlay::kLevelSeconds - 1);
    EXPECT_FALSE(Active(fresh.FailPanel));
}

struct Next {
    int level;
    bool last;  // the last level: straight to the main menu, no ad
};

void PrintTo(const Next& n, std::ostream* out) { *out << "index " << n.level; }

class NextTest : public GamePlayFixture, public ::testing::WithParamInterface<Next> {};

TEST_P(NextTest, GoesOnToTheFollowingLevelOrTheMainMenu) {
    const Next n = GetParam();
    Play(n.level);
    Controller().next();
    Frames(2);
    if (n.last) {
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "MainMenu");
        // Index 9 is the end, so the choice stays at 9 and does not step on to 10.
        EXPECT_EQ(LevelSelection::LevelNO, 9);
        return;
    }
    EXPECT_TRUE(Active(Controller().Adloading));
    Seconds(6 + AdHoldSeconds() + 0.1);
    EXPECT_EQ(LevelSelection::LevelNO, n.level + 1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "GamePlay");
    // The scene name is GamePlay before and after, so the new level's index is what shows that the
    // reload happened. LevelNO carries the choice across.
    EXPECT_EQ(Controller().selectedLevel, n.level + 1);
    EXPECT_TRUE(Active(Controller().Levels[n.level + 1]));
}

INSTANTIATE_TEST_SUITE_P(Table, NextTest, ::testing::Values(Next{8, false}, Next{9, true}));

}  // namespace
}  // namespace groundworks::test
