// The on-foot points and the dig spot: getting back into the truck, the spanner work and
// its timings, the repair's completion, the inspection count and the excavator's dig.
#include "Scenes/scripts/CheckTrigger.h"
#include "Scenes/scripts/ExcivatorTrigger.h"
#include "Scenes/scripts/Human.h"
#include "Scenes/scripts/SpannerComplete.h"
#include "Scenes/scripts/SpannerController.h"
#include "platform/ui/UiInput.h"
#include "tests/triggers/TriggersFixture.h"

namespace groundworks::test {
namespace {

// The saved total, with 0 standing for nothing paid yet, so the tests can compare whole sums.
int Cash() { return PlayerPrefs::GetInt("TotalCash", 0); }

// ---- Only their own visitor -----------------------------------------------------------

struct Stranger {
    // Only a label for messages and the test name. The component itself comes from make, so the
    // two must be kept in step.
    const char* point;
    const char* tag;
    // A function pointer, as the type of component to create differs from row to row.
    Component& (*make)(TriggersFixture&);
};

void PrintTo(const Stranger& s, std::ostream* out) { *out << s.point << " and " << s.tag; }

class StrangerTest : public TriggersFixture, public ::testing::WithParamInterface<Stranger> {
public:
    // Returns the base type so that all instantiations share the signature that Stranger::make
    // holds. It is public and static because the table outside the class takes its address.
    template <class T>
    static Component& Make(TriggersFixture& f) {
        return f.Point<T>();
    }
};

// The points are left unwired: one that acted would fault on its first field and log it.
TEST_P(StrangerTest, PointIgnoresAnyoneElse) {
    const Stranger s = GetParam();
    Play(3);
    At(1);
    Component& point = s.make(*this);
    GameObject& visitor = world.CreateObject("Visitor");
    visitor.tag = s.tag;
    // The visitor needs a body and a collider to set off a trigger; being kinematic keeps it from
    // falling out of the point during the wait.
    visitor.AddComponent<Rigidbody>().isKinematic = true;
    visitor.AddComponent<BoxCollider>();
    visitor.transform().SetPosition({40, 1, 40});
    // Some points destroy themselves when used, so survival is a second sign, besides the empty
    // error log, that the visitor was ignored.
    const auto kept = Watch(point.gameObject());
    Enter(point, visitor);
    Since(2);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_FALSE(kept.expired());
}

// ExcivatorTrigger stands here twice, so the name joins point and tag, as in
// ExcivatorTrigger_Animal. The point alone would give duplicate names, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(
    Table, StrangerTest,
    ::testing::Values(Stranger{"Human", "Player", &StrangerTest::Make<Human>},
                      Stranger{"SpannerController", "Player", &StrangerTest::Make<SpannerController>},
                      Stranger{"SpannerComplete", "Bucket", &StrangerTest::Make<SpannerComplete>},
                      Stranger{"CheckTrigger", "Player", &StrangerTest::Make<CheckTrigger>},
                      Stranger{"ExcivatorTrigger", "Animal", &StrangerTest::Make<ExcivatorTrigger>},
                      Stranger{"ExcivatorTrigger", "Player", &StrangerTest::Make<ExcivatorTrigger>}),
    [](const auto& info) { return std::string(info.param.point) + "_" + info.param.tag; });

// ---- Back into the truck --------------------------------------------------------------

TEST_F(TriggersFixture, WorkerGetsBackIntoTheTruckBehindTheTransitionPanel) {
    Play(1);
    At(1);
    GamePlay& g = Controller();
    GameObject& worker = *g.Level2Worker;
    Human& point = *world.Find("Level1/HumanPoint")->GetComponent<Human>();
    const auto kept = Watch(point.gameObject());
    // Set first, so that the check after the entry sees a value that the point wrote.
    VehicleController::ActivePlayerVehicle()->maxEngineSoundVolume = 1;
    Enter(point, worker);
    EXPECT_FALSE(worker.activeSelf());
    EXPECT_TRUE(Active(g.transitionpanel));
    EXPECT_TRUE(Active(point.wayarrow));
    EXPECT_EQ(VehicleController::ActivePlayerVehicle()->maxEngineSoundVolume, Human::kEngineSoundVolume);
    // The entry shows the panel at once, but the controls change only after kHideSeconds: 0.1 s
    // before it the walking ones are still up, 0.1 s after it the driving ones are back.
    Since(Human::kHideSeconds - 0.1);
    EXPECT_FALSE(Active(g.UI));
    EXPECT_TRUE(Active(g.ManUi));
    Since(Human::kHideSeconds + 0.1);
    EXPECT_TRUE(Active(g.UI));
    EXPECT_TRUE(DrivingCameraOn());
    EXPECT_FALSE(Active(g.transitionpanel));
    EXPECT_FALSE(Active(g.ManCamera));
    EXPECT_FALSE(Active(g.ManUi));
    EXPECT_TRUE(kept.expired()) << "the point is used once";
    EXPECT_EQ(ErrorCount(), 0);
}

// ---- The spanner work -----------------------------------------------------------------

class SpannerTest : public TriggersFixture {
protected:
    void SetUp() override {
        Play(7);
        At(1);
        // A plain pointer into the scene, good only while the level keeps the object alive.
        worker = &*Controller().spannerworker;
        worker->SetActive(true);  // as at the end of the level's opening
        point = world.Find("Level7/SpannerPoint1")->GetComponent<SpannerController>();
    }
    /// The spanner button, as the player taps it; returns when the tap was taken.
    double Use() {
        // One frame is run so that the click is handled before the time is read. The tests add the
        // work's delays to that time.
        UiInput::Of(world).Click(*point->SpannerButton);
        Frames(1);
        return Now();
    }
    // Looks at the object's own switch only, so a parent that is off doesn't make it count as
    // hidden.
    bool Shown(const Ref<GameObject>& o) const { return o->activeSelf(); }

    GameObject* worker = nullptr;
    SpannerController* point = nullptr;
};

TEST_F(SpannerTest, LeavingEarlyStillBringsTheButtonUp) {
    Enter(*point, *worker);
    // The worker is gone before the button is due. The button hangs on a delay started by the
    // entry, and leaving doesn't stop it.
    At(entered + 0.5);
    Leave(*point);
    Since(SpannerController::kButtonDelay - 0.1);
    EXPECT_FALSE(Shown(point->SpannerButton));
    Since(SpannerController::kButtonDelay + 0.1);
    EXPECT_TRUE(Shown(point->SpannerButton)) << "shown with the worker outside";
}

TEST_F(SpannerTest, LeavingDuringTheWorkHidesTheBarButTheWorkGoesOn) {
    Enter(*point, *worker);
    Since(SpannerController::kButtonDelay + 0.1);
    ASSERT_TRUE(Shown(point->SpannerButton));
    const double used = Use();
    EXPECT_TRUE(Shown(point->ProgressBar));
    EXPECT_EQ(point->SpannerMan->currentClip(), "spanner");
    // Leaving hides the button and the bar at once but doesn't cancel the work: the next point
    // still appears 9 s after the tap, which is 7 s after leaving.
    At(used + 2);
    Leave(*point);
    EXPECT_FALSE(Shown(point->SpannerButton));
    EXPECT_FALSE(Shown(point->ProgressBar));
    At(used + 9 - 0.1);
    EXPECT_FALSE(Shown(point->SpannerNextPoint));
    At(used + 9 + 0.1);
    EXPECT_TRUE(Shown(point->SpannerNextPoint));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SpannerTest, EachUseStartsTheWorkAgainAndOverlaps) {
    Enter(*point, *worker);
    Since(SpannerController::kButtonDelay + 0.1);
    const double first = Use();
    // With the second use 2 s after the first, their timers run side by side. The bar goes at 5 s
    // by the first use's timer, though the second use is only 3 s old, and the next point is shown
    // at 9 s and again at 11 s.
    At(first + 2);
    const double second = Use();
    EXPECT_LT(point->SpannerMan->clipTime(), 0.1) << "the animation starts over";
    At(first + 5 + 0.1);
    EXPECT_FALSE(Shown(point->ProgressBar)) << "the first use's bar time is up";
    At(first + 9 + 0.1);
    ASSERT_TRUE(Shown(point->SpannerNextPoint));
    // Switched off so that the second use has something to show; left on, the last check would
    // pass without it.
    point->SpannerNextPoint->SetActive(false);
    At(second + 9 - 0.1);
    EXPECT_FALSE(Shown(point->SpannerNextPoint));
    At(second + 9 + 0.1);
    EXPECT_TRUE(Shown(point->SpannerNextPoint)) << "the second use finished on its own";
}

TEST_F(SpannerTest, RepairDonePaysOnEveryArrival) {
    GamePlay& g = Controller();
    SpannerComplete& done = *world.Find("Level7/RepairDone")->GetComponent<SpannerComplete>();
    done.gameObject().SetActive(true);
    Enter(done, *worker);
    EXPECT_FALSE(g.activeTimer);
    EXPECT_FALSE(Active(g.ManUi));
    Since(SpannerComplete::kPanelDelay - 0.1);
    EXPECT_FALSE(Active(g.CompletePanel));
    Since(SpannerComplete::kPanelDelay + 0.1);
    EXPECT_TRUE(Active(g.CompletePanel));
    EXPECT_EQ(PlayerPrefs::GetInt("Level7", 0), 1);
    EXPECT_EQ(Cash(), 500);
    // Called from the scene, with the game slowed: the wait is game time, the end puts
    // normal time back, and it pays again.
    Time::SetTimeScale(0.5f);
    done.Complete();
    // Complete was called directly, with no Enter to set the time that Since counts from.
    entered = Now();
    // At half speed a wait in game time lasts twice as long on this clock: 1 s of it takes 2 s.
    Since(2 * SpannerComplete::kPanelDelay + 0.1);
    // The first 500 is still there and a second payment makes 1000, so the level's saved
    // completion doesn't prevent another one.
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

// ---- Inspection points ----------------------------------------------------------------

struct Inspection {
    // Points are visited in list order from the first. The number can be at most 5, the size of
    // the list built in the test.
    int points;
    bool report;
};

void PrintTo(const Inspection& i, std::ostream* out) { *out << i.points << " points"; }

class InspectionTest : public TriggersFixture, public ::testing::WithParamInterface<Inspection> {};

// The level's four points, and a fifth made here.
TEST_P(InspectionTest, OnlyTheFourthPointOpensTheReport) {
    const Inspection s = GetParam();
    Play(8);
    At(1);
    GamePlay& g = Controller();
    GameObject& inspector = *g.Inpector;
    inspector.SetActive(true);
    CheckTrigger& fifth = Point<CheckTrigger>();
    // The point made here comes without links, so it is given the controller by hand. The cast is
    // there because shared_from_this yields a pointer to a base type.
    fifth.manager = Ref<GamePlay>(std::static_pointer_cast<GamePlay>(g.shared_from_this()));
    std::vector<CheckTrigger*> points;
    for (int n = 0; n < 4; ++n)
        points.push_back(world.Find("Level8/CheckPoint" + std::to_string(n))->GetComponent<CheckTrigger>());
    points.push_back(&fifth);
    for (int n = 0; n < s.points; ++n) {
        // The entry destroys the point, so its pointer in the list must not be used after the
        // Enter below.
        const auto gone = Watch(points[static_cast<size_t>(n)]->gameObject());
        Enter(*points[static_cast<size_t>(n)], inspector);
        EXPECT_TRUE(gone.expired()) << "each point counts once";
    }
    EXPECT_EQ(g.count, s.points);
    // Counted from the last entry. With five points the fourth opens the report and the fifth only
    // raises the count to 5; a second opening would show up as a total above 500.
    Since(1.6);
    EXPECT_EQ(Active(g.ReportPanel), s.report);
    Since(10);
    EXPECT_EQ(Active(g.CompletePanel), s.report);
    EXPECT_EQ(Cash(), s.report ? 500 : 0) << "the report opened at most once";
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, InspectionTest,
                         ::testing::Values(Inspection{3, false}, Inspection{4, true}, Inspection{5, true}));

// ---- The dig spot ---------------------------------------------------------------------

TEST_F(TriggersFixture, EveryEntryOfTheBucketStartsTheDigAgain) {
    Play(9);
    At(1);
    GamePlay& g = Controller();
    GameObject& bucket = *world.Find("Level9/Excavator/Body/FirstArm/SecondArm/Bucket");
    GameObject& dig = *g.pickTrigger;
    Enter(dig, bucket);
    Since(2.1);
    EXPECT_TRUE(Active(g.laguage[9]));
    EXPECT_FALSE(dig.activeSelf());
    EXPECT_TRUE(g.DropTrigger->activeSelf());
    // Waits on past the dig to show that nothing takes the load away again, even though the dig
    // switches off the object it was started from.
    Since(4);
    EXPECT_TRUE(Active(g.laguage[9])) << "the stage ended with its own object switched off";
    // As after a dump: the load gone, the dig spot back on, the bucket still in it.
    g.laguage[9]->SetActive(false);
    g.DropTrigger->SetActive(false);
    // Switching the spot back on counts as a new entry for a bucket that is already inside, so no
    // Enter is called.
    dig.SetActive(true);
    Frames(2);
    // Set by hand, as there was no Enter. It is read two frames after the spot came on, so the
    // check below falls slightly late rather than early.
    entered = Now();
    Since(2.1);
    EXPECT_TRUE(Active(g.laguage[9]));
    EXPECT_TRUE(g.DropTrigger->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace groundworks::test
