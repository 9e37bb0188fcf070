// The vehicle's trigger script: which stage each tag starts, which volumes go after one
// use, the sand dump and its count, and the chosen level it reads in testing mode.
#include "tests/triggers/TriggersFixture.h"

namespace groundworks::test {
namespace {

// What the player sees 3.5 s after the truck of level index 3 entered a volume.
struct Seen {
    // The defaults are the state in which nothing happened, so a row spells out only what its tag
    // changes, and a plain Seen{} stands for an ignored tag.
    bool driving = true;    // the driving screen
    bool frozen = false;    // the truck's body kinematic
    float drag = 0.01f;     // the truck's linear damping
    bool countdown = true;  // activeTimer
    bool adBreak = false;   // the ad-loading overlay
    bool arrow1 = false, arrows = false, dust = false, soil = false;
    bool cutScene = false, lifter = false, lifter1 = false, props = false;
    int dumps = 0;
    bool volumeKept = true;
    // Compares the members exactly, drag included, so a row must give the very damping that the
    // script sets, such as 15, and not a near value.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds PrintTo by argument lookup and prints both sides of a failed comparison with
// it. A field added to Seen belongs here too, or a mismatch in it prints two equal texts.
void PrintTo(const Seen& s, std::ostream* out) {
    *out << "{driving " << s.driving << ", frozen " << s.frozen << ", drag " << s.drag << ", countdown "
         << s.countdown << ", adBreak " << s.adBreak << ", arrow1 " << s.arrow1 << ", arrows " << s.arrows
         << ", dust " << s.dust << ", soil " << s.soil << ", cutScene " << s.cutScene << ", lifter " << s.lifter
         << ", lifter1 " << s.lifter1 << ", props " << s.props << ", dumps " << s.dumps << ", volumeKept "
         << s.volumeKept << "}";
}

struct Row {
    // Also the test's name, through the generator at the end of the table, so tags must be unique
    // and hold only letters, digits or underscores.
    const char* tag;
    bool shownBefore;  // WayArrow1 and the sand dust already shown, to see them go
    Seen seen;
};

void PrintTo(const Row& r, std::ostream* out) { *out << '"' << r.tag << '"'; }

// Applies the changes in order to a default Seen. They are plain function pointers, so the lambdas
// in the table can't capture anything.
Seen With(std::initializer_list<void (*)(Seen&)> changes) {
    Seen s;
    for (auto change : changes) change(s);
    return s;
}

class Dispatch : public TriggersFixture, public ::testing::WithParamInterface<Row> {
protected:
    // Takes a weak pointer because the volume may be gone by now: an expired one reads as
    // volumeKept false without touching the object.
    Seen Look(const std::weak_ptr<GameObject>& volume) {
        GamePlay& g = Controller();
        Player& p = VehiclePlayer();
        Seen s;
        s.driving = Active(g.UI);
        s.frozen = VehicleBody().isKinematic;
        s.drag = VehicleBody().drag;
        s.countdown = g.activeTimer;
        s.adBreak = Active(g.Adloading);
        s.arrow1 = Active(p.WayArrow1);
        s.arrows = Active(p.WayArrows);
        s.dust = Active(p.particles);
        s.soil = p.SoilAnimator->enabled();
        // Index 3 is the level that the test plays; another level in Play needs the same change
        // here.
        s.cutScene = Active(g.Pickscenes[3]);
        s.lifter = Active(g.LifterCamera);
        s.lifter1 = Active(g.LifterCamera1);
        s.props = Active(g.props);
        s.dumps = g.dropSandCount;
        s.volumeKept = !volume.expired();
        return s;
    }
};

TEST_P(Dispatch, StartsTheTagsStageOnTheVehicle) {
    const Row r = GetParam();
    Play(3);
    At(1);
    Player& p = VehiclePlayer();
    // Both are off by default, so their going can only be seen if they start on. For End the dust
    // goes while arrow1 stays; for DropTrigger it is the other way round.
    if (r.shownBefore) {
        p.WayArrow1->SetActive(true);
        p.particles->SetActive(true);
    }
    GameObject& volume = Volume(r.tag);
    // Taken before the entry, which destroys some of the volumes.
    const auto kept = Watch(volume);
    Enter(volume);
    // Past the end of the three-second dump, so the Dropsand row sees one dump counted and the
    // dust already off again.
    Since(3.5);
    EXPECT_EQ(Look(kept), r.seen);
    EXPECT_EQ(ErrorCount(), 0);
}

// The row droppoint differs from DropPoint only in case and must start nothing, so tags are
// matched by case. DropPoint, Dropsand and water act and yet stay, which is why their rows leave
// volumeKept at true.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        Row{"DropPoint", false, With({[](Seen& s) { s.driving = false; s.drag = 15; s.countdown = false; s.adBreak = true; }})},
        Row{"PickTrigger", false, With({[](Seen& s) { s.driving = false; s.frozen = true; s.arrow1 = true; s.cutScene = true; s.volumeKept = false; }})},
        Row{"DropTrigger", true, With({[](Seen& s) { s.driving = false; s.frozen = true; s.arrows = true; s.dust = true; s.props = true; s.volumeKept = false; }})},
        Row{"ExcivatorPoint", false, With({[](Seen& s) { s.driving = false; s.drag = 10; s.volumeKept = false; }})},
        Row{"Dropsand", false, With({[](Seen& s) { s.soil = true; s.dumps = 1; }})},
        Row{"PickTrigger2", false, With({[](Seen& s) { s.driving = false; s.frozen = true; s.arrow1 = true; s.lifter = true; s.volumeKept = false; }})},
        Row{"PickTrigger3", false, With({[](Seen& s) { s.driving = false; s.frozen = true; s.arrow1 = true; s.lifter1 = true; s.volumeKept = false; }})},
        Row{"Start", false, With({[](Seen& s) { s.dust = true; s.volumeKept = false; }})},
        Row{"End", true, With({[](Seen& s) { s.arrow1 = true; s.volumeKept = false; }})},
        Row{"water", false, With({[](Seen& s) { s.countdown = false; s.adBreak = true; }})},
        // Outside the table: nothing at all, and the volume stays.
        Row{"Untagged", false, Seen{}}, Row{"Bucket", false, Seen{}}, Row{"droppoint", false, Seen{}}),
    [](const auto& info) { return std::string(info.param.tag); });

// ---- Volumes that stay ----------------------------------------------------------------

class FiresAgain : public TriggersFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FiresAgain, EnteringAgainStartsTheOutcomeAgain) {
    Play(3);
    At(1);
    GamePlay& g = Controller();
    GameObject& volume = Volume(GetParam());
    Enter(volume);
    ASSERT_TRUE(Active(g.Adloading));
    // Put out by hand, so that the check after the second entry can only pass if that entry shows
    // the overlay again.
    g.Adloading->SetActive(false);
    Leave(volume);
    Enter(volume);
    EXPECT_TRUE(Active(g.Adloading)) << "a second outcome sequence began";
    EXPECT_FALSE(volume.IsDestroyed());
}

INSTANTIATE_TEST_SUITE_P(Table, FiresAgain, ::testing::Values("DropPoint", "water"),
                         [](const auto& info) { return std::string(info.param); });

// ---- The sand dump --------------------------------------------------------------------

struct Dump {
    int before;       // dropSandCount when the dump ends
    // Picks the expected branch: a winning dump stops the timer and starts the ad break, while
    // another one swaps the two volumes for the next load.
    bool completes;
};

void PrintTo(const Dump& d, std::ostream* out) { *out << "count " << d.before; }

class DumpTest : public TriggersFixture, public ::testing::WithParamInterface<Dump> {};

// As after a dig at the excavator: the load in the bucket, the dump volume on, the dig
// spot off.
TEST_P(DumpTest, AfterThreeSecondsTheLoadGoesAndTheNextIsDueOrTheLevelIsWon) {
    const Dump d = GetParam();
    Play(9);
    At(1);
    GamePlay& g = Controller();
    // Set directly, so a single dump is enough to test each starting count.
    g.dropSandCount = d.before;
    // Index 9 matches the level played. The load must be on, or its going couldn't be seen.
    g.laguage[9]->SetActive(true);
    g.pickTrigger->SetActive(false);
    g.DropTrigger->SetActive(true);
    Player& p = VehiclePlayer();
    Enter(Volume("Dropsand"));
    EXPECT_TRUE(Active(p.particles));
    EXPECT_TRUE(p.SoilAnimator->enabled());
    // Checked 0.1 s on each side of the delay: the load goes and the count rises when the dump
    // ends, not on entry.
    Since(Player::kDropSandSeconds - 0.1);
    EXPECT_TRUE(Active(g.laguage[9]));
    EXPECT_EQ(g.dropSandCount, d.before);
    Since(Player::kDropSandSeconds + 0.1);
    EXPECT_FALSE(Active(g.laguage[9]));
    EXPECT_FALSE(Active(p.particles));
    EXPECT_EQ(g.dropSandCount, d.before + 1);
    // A winning dump leaves the volumes as set above, dump on and dig spot off. With before at 0,
    // the count becomes 1 and the two swap.
    EXPECT_EQ(g.DropTrigger->activeSelf(), d.completes) << "dump volume off for the next load";
    EXPECT_EQ(g.pickTrigger->activeSelf(), !d.completes) << "dig spot on for the next load";
    EXPECT_EQ(g.activeTimer, !d.completes);
    EXPECT_EQ(Active(g.Adloading), d.completes) << "the completion's ad break";
    EXPECT_TRUE(p.SoilAnimator->enabled()) << "never switched off";
}

// The third dump (two done) wins; a fourth is taken as another load, like the first two.
INSTANTIATE_TEST_SUITE_P(Table, DumpTest,
                         ::testing::Values(Dump{0, false}, Dump{1, false}, Dump{2, true}, Dump{3, false}));

TEST_F(TriggersFixture, OverlappingDumpsEachCountAndTheOneFindingTwoWins) {
    Play(9);
    At(1);
    GamePlay& g = Controller();
    // With one done, the first dump ends at 3 s, finds one and makes it two. The second, entered
    // at about 1 s, ends at about 4 s, finds two and wins with a count of three. What matters is
    // the count when a dump ends, not when it starts.
    g.dropSandCount = 1;
    GameObject& dump = Volume("Dropsand");
    Enter(dump);
    // Kept because the next Enter moves entered on, and Since measures from there.
    const double first = entered;
    Leave(dump);
    At(first + 1);
    Enter(dump);
    // Between the two ends: the first dump is over and the second has about 0.9 s to run.
    At(first + Player::kDropSandSeconds + 0.1);
    EXPECT_EQ(g.dropSandCount, 2);
    EXPECT_TRUE(g.activeTimer);
    Since(Player::kDropSandSeconds + 0.1);
    EXPECT_EQ(g.dropSandCount, 3);
    EXPECT_FALSE(g.activeTimer) << "the second dump found two done";
    // Late enough for the whole completion to run. A total of 500 is one payment, so the first
    // dump paid nothing.
    At(first + 30);
    EXPECT_TRUE(Active(g.CompletePanel));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash", 0), 500);
}

// ---- The chosen level, not the one played --------------------------------------------

struct Soil {
    int chosen;
    // The level that actually runs, which is what the controller's selectedLevel holds.
    int played;
    bool animates;
};

void PrintTo(const Soil& s, std::ostream* out) { *out << "chosen " << s.chosen << ", played " << s.played; }

class StartVolume : public TriggersFixture, public ::testing::WithParamInterface<Soil> {};

TEST_P(StartVolume, SetsTheSoilGoingOnlyWhenLevelFourIsChosen) {
    const Soil s = GetParam();
    OpenTesting(s.chosen, s.played);
    // Makes sure that the level played is the row's own; otherwise the rows with two different
    // levels would prove nothing.
    ASSERT_EQ(Controller().selectedLevel, s.played);
    At(1);
    Enter(Volume("Start"));
    EXPECT_TRUE(Active(VehiclePlayer().particles));
    EXPECT_EQ(VehiclePlayer().SoilAnimator->enabled(), s.animates);
}

// The rows with unequal levels decide the matter: chosen 3 and played 4 leaves the soil still,
// chosen 4 and played 3 sets it going, so the level played has no say.
INSTANTIATE_TEST_SUITE_P(Table, StartVolume,
                         ::testing::Values(Soil{4, 4, true}, Soil{3, 3, false}, Soil{3, 4, false}, Soil{4, 3, true}));

TEST_F(TriggersFixture, InTestingModeTheDumpHidesTheChosenLevelsLoad) {
    OpenTesting(3, 9);
    At(1);
    GamePlay& g = Controller();
    // Both loads start on, so the test can tell which one is hidden: index 3, the chosen level's,
    // goes and index 9, the played level's, stays.
    g.laguage[3]->SetActive(true);
    g.laguage[9]->SetActive(true);
    Enter(Volume("Dropsand"));
    Since(Player::kDropSandSeconds + 0.1);
    EXPECT_FALSE(g.laguage[3]->activeSelf());
    EXPECT_TRUE(g.laguage[9]->activeSelf());
}

}  // namespace
}  // namespace groundworks::test
