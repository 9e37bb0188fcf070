// The countdown as the player reads it: minutes and seconds, rounded half to even,
// frozen while the game is, and failing the level once when it shows 00:00.
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

struct Shown {
    float secondsLeft;
    const char* text;
    bool fails;
};

void PrintTo(const Shown& s, std::ostream* out) { *out << s.secondsLeft << " s"; }

class CountdownDisplay : public GamePlayFixture, public ::testing::WithParamInterface<Shown> {};

// At time scale 0 no time passes, so the display shows exactly the time left we set,
// and goes on showing it.
TEST_P(CountdownDisplay, ShowsTheTimeLeftAndStandsStillAtTimeScaleZero) {
    const Shown s = GetParam();
    Play(3);
    GamePlay& g = Controller();
    Time::SetTimeScale(0);
    GamePlayTestAccess::SetTimeLeft(g, s.secondsLeft);
    Frames(1);
    EXPECT_EQ(TimerText(), s.text);
    EXPECT_EQ(Active(g.Adloading), s.fails) << "the failure's ad break";
    EXPECT_EQ(g.activeTimer, !s.fails);
    Frames(120);
    EXPECT_EQ(TimerText(), s.text);
    EXPECT_EQ(g.TimeLeft(), s.secondsLeft);
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownDisplay,
                         ::testing::Values(Shown{899.98f, "15:00", false}, Shown{125.4f, "02:05", false},
                                           Shown{59.5f, "01:00", false}, Shown{58.5f, "00:58", false},
                                           Shown{0.51f, "00:01", false}, Shown{0.5f, "00:00", true}));

TEST_F(GamePlayFixture, CountdownFailsTheLevelOnceAndStaysAtZero) {
    Play(3);
    GamePlay& g = Controller();
    GamePlayTestAccess::SetTimeLeft(g, 0.52f);
    Frames(1);
    EXPECT_EQ(TimerText(), "00:01");
    Frames(1);
    ASSERT_EQ(TimerText(), "00:00");
    EXPECT_TRUE(Active(g.Adloading));
    EXPECT_FALSE(g.activeTimer);

    // A failure started every frame would pile up sequences during its first 2 s wait.
    const size_t running = world.LiveSequenceCount();
    const float left = g.TimeLeft();
    Frames(60);
    EXPECT_EQ(world.LiveSequenceCount(), running);
    EXPECT_EQ(g.TimeLeft(), left);
    EXPECT_EQ(TimerText(), "00:00");

    Seconds(2 + AdHoldSeconds() + 4);
    EXPECT_TRUE(Active(g.FailPanel));
    EXPECT_FALSE(Active(g.Adloading));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(TimerText(), "00:00");
}

// A frame longer than the half second left still ends on 00:00 and fails the level.
TEST_F(GamePlayFixture, CountdownNeverRunsPastZero) {
    Play(3);
    GamePlay& g = Controller();
    GamePlayTestAccess::SetTimeLeft(g, 0.6f);
    Time::SetTimeScale(3);
    Frames(1, 1.0 / 3.0);  // 1 s of game time
    EXPECT_EQ(TimerText(), "00:00");
    EXPECT_EQ(g.TimeLeft(), 0.0f);
    EXPECT_FALSE(g.activeTimer);
}

}  // namespace
}  // namespace groundworks::test
