// The openings and the mission stages as a timeline: when control comes back, where the
// vehicle is left, and what a hole in the scene stops.
#include <functional>

#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

// One frame at 60 a second. Checking at a due time less this, and again at the due time, pins a
// change to that last step.
constexpr double kFrameSeconds = 1.0 / 60;

// ---- Openings -------------------------------------------------------------------------

struct Opening {
    // One row of the openings table. The shared test does the timing, and the two callbacks hold
    // what differs from level to level.
    int level;
    double handOver;  // seconds after start when the player gets control
    // Must be false one frame before handOver and true at it, so it has to test something that the
    // hand-over itself switches.
    std::function<bool(GamePlayFixture&, GamePlay&)> inControl;
    std::function<void(GamePlayFixture&, GamePlay&)> after;
};

void PrintTo(const Opening& o, std::ostream* out) { *out << "level " << o.level; }

bool Driving(GamePlayFixture& f, GamePlay& g) { return f.Active(g.UI); }
// Both halves are needed for control on foot: the walking UI is shown and the transition panel no
// longer covers it. The early check therefore passes while either is still missing.
bool OnFoot(GamePlayFixture& f, GamePlay& g) { return f.Active(g.ManUi) && !f.Active(g.transitionpanel); }

class OpeningTest : public GamePlayFixture, public ::testing::WithParamInterface<Opening> {};

// For level 5 this looks at 16 s less one frame, where driving must not be on yet, and again at 16
// s, where it must. An opening that is a frame too short fails the first check, and one that is
// too long fails the second.
TEST_P(OpeningTest, HandsOverControlOnTime) {
    const Opening o = GetParam();
    Play(o.level);
    GamePlay& g = Controller();
    At(o.handOver - kFrameSeconds);
    EXPECT_FALSE(o.inControl(*this, g)) << "a frame early";
    At(o.handOver);
    EXPECT_TRUE(o.inControl(*this, g));
    o.after(*this, g);
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpeningTest,
    ::testing::Values(
        // The scene's level 0 cut-scene lasts 10 s: 8 s + 10 s.
        Opening{0, 18, Driving,
                [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_EQ(g.wait[0], 10.0f);
                    EXPECT_TRUE(f.Active(g.laguage[0]));
                    EXPECT_TRUE(f.DrivingCameraOn());
                    EXPECT_FALSE(f.Active(g.transitionpanel));
                }},
        Opening{5, 16, Driving,
                [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_TRUE(f.DrivingCameraOn());
                    EXPECT_FALSE(f.Active(g.Pickscenes[5]));
                }},
        Opening{7, 15.5, OnFoot,
                [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_EQ(g.inspectorCamera->Follow, g.cameraPosition[1]);
                    EXPECT_TRUE(f.Active(g.spannerworker));
                    EXPECT_TRUE(f.Active(g.ManCamera));
                    EXPECT_FALSE(f.Active(g.UI));
                    EXPECT_FALSE(f.DrivingCameraOn());
                }},
        Opening{8, 23, OnFoot, [](GamePlayFixture& f, GamePlay& g) {
                    EXPECT_EQ(g.inspectorCamera->Follow, g.cameraPosition[2]);
                    EXPECT_TRUE(f.Active(g.Inpector));
                    EXPECT_FALSE(f.Active(g.UI));
                    EXPECT_FALSE(f.DrivingCameraOn());
                    // 900 - 23 leaves 877 s, which is 14 minutes and 37 seconds. The countdown
                    // therefore runs during the opening and does not wait for the hand-over.
                    EXPECT_EQ(f.TimerText(), "14:37");  // 23 of the 900 s used
                }}));

// The load appears two seconds before the player gets control, which the table above puts at 18 s
// for this level.
TEST_F(GamePlayFixture, LevelZeroTruckComesBackLoadedAtSixteenSeconds) {
    Play(0);
    At(16 - kFrameSeconds);
    EXPECT_FALSE(Active(Controller().laguage[0]));
    At(16);
    EXPECT_TRUE(Active(Controller().laguage[0]));
}

// Two openings side by side: the shorter one hides the objective after 3 s.
TEST_F(GamePlayFixture, LevelFiveShowsTheObjectiveForThreeSeconds) {
    Play(5);
    At(3 - kFrameSeconds);
    EXPECT_TRUE(Active(Controller().objectivePanel[5]));
    At(3);
    EXPECT_FALSE(Active(Controller().objectivePanel[5]));
}

// ---- Mission stages -------------------------------------------------------------------

struct Stage {
    const char* name;
    // A pointer to member function lets one test body start whichever stage the row names.
    Sequence (GamePlay::*op)();
    // Counted from the start of the stage, not of the level; the test adds the 9 s at which it
    // starts the stage.
    double handBack;                          // seconds until driving resumes
    // Selects the list of marks, not one mark: the test takes the entry for its own level, 3.
    RefList<Transform> GamePlay::*placement;  // where the vehicle is left
    std::function<void(GamePlayFixture&, GamePlay&)> after;
};

void PrintTo(const Stage& s, std::ostream* out) { *out << s.name; }

class StageTest : public GamePlayFixture, public ::testing::WithParamInterface<Stage> {};

// Level 3's cut-scene lasts 6 s in the scene.
TEST_P(StageTest, FreezesTheVehicleAndHandsBackOnTime) {
    const Stage s = GetParam();
    Play(3);
    GamePlay& g = Controller();
    // The pick rows below have this 6 s written into their sums. If the scene's value changes, the
    // test stops here with a clear cause and not later with a puzzling timing failure.
    ASSERT_EQ(g.wait[3], 6.0f);
    At(9);  // the objective is gone, the truck is driving
    // The outer parentheses are required, because a call binds tighter than the .* operator.
    StartOn(Vehicle(), (g.*s.op)());
    // No time is advanced between starting the stage and these checks, so the stage has to freeze
    // the vehicle and hide the driving UI before its first wait.
    EXPECT_TRUE(VehicleBody().isKinematic);
    EXPECT_FALSE(Active(g.UI));

    // For PickSceneFucntion handBack is 9.5, so the vehicle must still be frozen one frame before
    // 18.5 s and free at 18.5 s.
    At(9 + s.handBack - kFrameSeconds);
    EXPECT_TRUE(VehicleBody().isKinematic) << "still frozen a frame early";
    EXPECT_FALSE(Active(g.UI));
    At(9 + s.handBack);
    EXPECT_FALSE(VehicleBody().isKinematic);
    EXPECT_TRUE(Active(g.UI));
    EXPECT_TRUE(DrivingCameraOn());
    EXPECT_FALSE(Active(g.transitionpanel));
    // The index applies before the leading star: entry 3 is picked from the chosen list, then
    // dereferenced to its Transform.
    const Transform& mark = *(g.*s.placement)[3];
    EXPECT_LT(glm::distance(Vehicle().transform().position(), mark.position()), 0.05f);
    s.after(*this, g);
    EXPECT_EQ(ErrorCount(), 0);
}

// Each sum lists the stage's waits in order: 9.5 s for the first pick, 10.5 s for the two picks
// with a loading machine and 4.5 s for the drop, which has no cut-scene wait. A changed wait in a
// stage needs the same change here.
INSTANTIATE_TEST_SUITE_P(
    Table, StageTest,
    ::testing::Values(
        Stage{"PickSceneFucntion", &GamePlay::PickSceneFucntion, 1 + 1 + 1 + 6 + 0.5, &GamePlay::PickPosition,
              [](GamePlayFixture& f, GamePlay& g) { EXPECT_FALSE(f.Active(g.Pickscenes[3])); }},
        Stage{"PickSceneFucntion2", &GamePlay::PickSceneFucntion2, 2 + 1 + 1 + 6 + 0.5, &GamePlay::PickPosition,
              [](GamePlayFixture& f, GamePlay& g) {
                  EXPECT_TRUE(f.Active(g.laguage[3]));
                  EXPECT_FALSE(g.Km->enabled());
                  EXPECT_FALSE(f.Active(g.LifterCamera));
              }},
        Stage{"PickSceneFucntion3", &GamePlay::PickSceneFucntion3, 2 + 1 + 1 + 6 + 0.5, &GamePlay::PickPosition,
              [](GamePlayFixture& f, GamePlay& g) {
                  EXPECT_TRUE(f.Active(g.laguage[3]));
                  EXPECT_FALSE(g.Km1->enabled());
                  EXPECT_FALSE(f.Active(g.LifterCamera1));
              }},
        Stage{"DropSceneFucntion", &GamePlay::DropSceneFucntion, 1 + 1 + 2 + 0.5, &GamePlay::DropPosition,
              [](GamePlayFixture& f, GamePlay& g) { EXPECT_TRUE(f.Active(g.props)); }}));

TEST_F(GamePlayFixture, LoadingMachinePlaysOnlyWhileItLoads) {
    Play(3);
    GamePlay& g = Controller();
    // Started at the beginning of the level, so the waits of 2 + 1 + 1 s end at 4 s and the 6 s of
    // loading follow. The look at 4.5 s falls inside that span, when the load itself must still be
    // hidden.
    StartOn(Vehicle(), g.PickSceneFucntion2());
    At(4.5);
    EXPECT_TRUE(g.Km->enabled());
    EXPECT_TRUE(Active(g.LifterCamera));
    EXPECT_FALSE(DrivingCameraOn());
    EXPECT_FALSE(Active(g.laguage[3]));
}

// One way: the arm takes over from driving, and the vehicle is held, not frozen.
TEST_F(GamePlayFixture, ExcavatorStageShowsTheArmButtonsAfterFiveSeconds) {
    Play(9);
    GamePlay& g = Controller();
    At(9);
    StartOn(Vehicle(), g.ExcivatorSceneFunction());
    EXPECT_EQ(VehicleBody().drag, 10.0f);
    At(9 + 3);  // placed in the third step
    EXPECT_LT(glm::distance(Vehicle().transform().position(), g.DropPosition[9]->position()), 0.05f);
    At(9 + 5 - kFrameSeconds);
    EXPECT_FALSE(Active(g.excivatorController));
    At(9 + 5);
    EXPECT_TRUE(Active(g.excivatorController));
    // Eleven seconds after the start nothing has been undone: the driving UI stays hidden and the
    // raised drag still holds the vehicle, though its body is not kinematic.
    At(20);
    EXPECT_FALSE(Active(g.UI));
    EXPECT_FALSE(VehicleBody().isKinematic);
    EXPECT_EQ(VehicleBody().drag, 10.0f);
}

struct Dig {
    // Which object the sequence is started on: "pickTrigger" means the dig trigger, and other text
    // means the vehicle.
    const char* runsOn;
    bool loadStaysShown;
};

void PrintTo(const Dig& d, std::ostream* out) { *out << "on " << d.runsOn; }

class DigTest : public GamePlayFixture, public ::testing::WithParamInterface<Dig> {};

// Run on the dig trigger itself, switching the trigger off ends the sequence there, and
// the dug load stays shown for the dump to hide.
TEST_P(DigTest, SwapsTheDigTriggerForTheDumpTrigger) {
    const Dig d = GetParam();
    Play(9);
    GamePlay& g = Controller();
    // The text is wrapped in std::string because comparing two char pointers would compare
    // addresses, not letters.
    GameObject& owner = std::string(d.runsOn) == "pickTrigger" ? *g.pickTrigger : Vehicle();
    StartOn(owner, g.ExcivatorPickScene());
    // At 2 s both rows must look alike: load shown, triggers swapped. They part by 4 s, when the
    // sequence on the vehicle has gone on to hide the load, while the one on the trigger ended
    // with its owner.
    At(2);
    EXPECT_TRUE(Active(g.laguage[9]));
    EXPECT_FALSE(Active(g.pickTrigger));
    EXPECT_TRUE(Active(g.DropTrigger));
    EXPECT_TRUE(Active(g.excivatorController));
    At(4);
    EXPECT_EQ(Active(g.laguage[9]), d.loadStaysShown);
}

INSTANTIATE_TEST_SUITE_P(Table, DigTest, ::testing::Values(Dig{"pickTrigger", true}, Dig{"vehicle", false}));

// ---- Holes in the scene ---------------------------------------------------------------

TEST_F(GamePlayFixture, MissingCutSceneStopsOnlyTheOpening) {
    // The cut-scene is destroyed before this test runs its first frame, because the opening itself
    // needs it. The next test can begin with Play, as its hole is met only by a stage started
    // afterwards.
    Open(0);
    world.DestroyImmediate(*Controller().Pickscenes[0]);
    Frames(1);
    At(30);
    GamePlay& g = Controller();
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_FALSE(Active(g.UI)) << "hidden by the opening's first step, never shown again";
    EXPECT_FALSE(Active(g.laguage[0]));
    EXPECT_TRUE(Active(g.transitionpanel));
    EXPECT_EQ(TimerText(), "14:30") << "the level goes on";
    // The horn call checks that the controller still answers after its opening has failed: the
    // error count must stay at one.
    g.TruckHorns();
    EXPECT_EQ(ErrorCount(), 1);
}

// The stage freezes the vehicle and hides the UI first, then fails at the missing mark, so the
// later steps that would undo both are not reached. Only the sequence ends; the countdown stays
// active.
TEST_F(GamePlayFixture, MissingPlacementLeavesTheVehicleFrozen) {
    Play(3);
    GamePlay& g = Controller();
    world.DestroyImmediate(g.PickPosition[3]->gameObject());
    StartOn(Vehicle(), g.PickSceneFucntion());
    At(20);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(VehicleBody().isKinematic);
    EXPECT_FALSE(Active(g.UI));
    EXPECT_TRUE(Active(g.transitionpanel));
    EXPECT_TRUE(g.activeTimer);
}

}  // namespace
}  // namespace groundworks::test
