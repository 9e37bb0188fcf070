/*
 * Runs small scripts through a real world and checks which callbacks they get, in what order and
 * in which frame. Probe writes its callbacks into a timeline that the fixture owns and the probes
 * reach through a global pointer, so a test mostly compares lists of names. Changes are made
 * between frames or, through Switcher and Wrecker, in the middle of an Update pass. Many tests run
 * one frame and clear the timeline first, so that waking and starting stay out of the comparison.
 */
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

// Points at the running test's timeline and is null outside LifecycleTest; scripts are made by the
// world, which has no way to hand them the log.
Timeline* gLog = nullptr;

// Writes every callback it gets into the timeline as "<name>.<callback>".
class Probe : public Script {
    GW_TYPE(Probe)
public:
    std::string label = "probe";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    // Not a callback of the engine: it runs when Invoke is given its name.
    void Ping() { Note("Ping"); }

private:
    void Note(const char* what) {
        if (gLog) gLog->Add(label + "." + what);
    }
};

// Registering the operation is what lets Invoke find Ping by its text name.
GW_REGISTER(Probe) { type.Field("label", &Probe::label).Op("Ping", &Probe::Ping); }

class LifecycleTest : public WorldFixture {
protected:
    LifecycleTest() { gLog = &log; }
    // Runs before the log member and the base fixture's world are destroyed, so callbacks made
    // while the world goes down find null and not a dead timeline.
    ~LifecycleTest() override { gLog = nullptr; }

    Probe& Make(const std::string& label, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(label, parent);
        // Outside a wake batch the script wakes inside this call, before its label is set: Awake
        // and OnEnable are logged under "probe", and later callbacks under the given name.
        Probe& p = o.AddComponent<Probe>();
        p.label = label;
        return p;
    }
    // Matches the end of the name and keeps the order. "Update" would also match FixedUpdate and
    // LateUpdate, so tests that want Update alone pass ".Update" with the dot.
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& n : log.Names())
            if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        return out;
    }
    Timeline log;
};

TEST_F(LifecycleTest, BatchWakesEveryObjectBeforeAnyStarts) {
    {
        // The labels are set while the batch is open, so even the Awake entries carry them.
        World::WakeBatch batch(world);
        GameObject& a = world.CreateObject("a");
        a.AddComponent<Probe>().label = "a";
        GameObject& b = world.CreateObject("b", &a.transform());
        b.AddComponent<Probe>().label = "b";
        EXPECT_TRUE(log.entries.empty()) << "nothing wakes while the batch is open";
    }
    Frames(1);
    const auto names = log.Names();
    // The first eight entries are compared; the updates of the same frame follow them. Waking
    // finishes one object before the next, parent before child, and Start waits for the frame.
    const std::vector<std::string> first(names.begin(), names.begin() + 8);
    EXPECT_EQ(first, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Pause(false)", "b.Awake",
                                               "b.OnEnable", "b.Pause(false)", "a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, FrameOrderStartUpdateLateUpdate) {
    Make("p");
    log.entries.clear();
    // Each frame is exactly one fixed step long. The first has no FixedUpdate, as the script has
    // not started yet; in the second it comes ahead of Update.
    Frames(2, 0.02);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.FixedUpdate",
                                                     "p.Update", "p.LateUpdate"}))
        << "no FixedUpdate before Start; then one fixed step per 0.02 s";
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    Probe& p = Make("p");
    Frames(1);
    Make("late");
    log.entries.clear();
    Frames(1);
    EXPECT_EQ(Only("Start"), std::vector<std::string>{"late.Start"});
    // Start comes in the first frame after the object was made, the same one in which the older
    // script gets its Update.
    EXPECT_EQ(log.FrameOf("late.Start"), log.FrameOf("p.Update"));
    (void)p;
}

TEST_F(LifecycleTest, DeactivatingAHierarchyDisablesActiveDescendantsOnly) {
    Probe& root = Make("root");
    Probe& child = Make("child", &root.transform());
    Probe& off = Make("off", &root.transform());
    // Switched off by its own flag before the parent is, so the parent's change makes no
    // difference to it in either direction.
    off.gameObject().SetActive(false);
    Frames(1);
    log.entries.clear();

    root.gameObject().SetActive(false);
    EXPECT_EQ(Only("OnDisable"), (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // An object keeps its own flag when a parent goes inactive; only the state that takes the
    // parents into account changes. That flag is what brings the child back below.
    EXPECT_TRUE(child.gameObject().activeSelf());

    log.entries.clear();
    root.gameObject().SetActive(true);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"root.OnEnable", "child.OnEnable"})) << "no second Awake";
    EXPECT_FALSE(off.gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);
    // Adding a script to an inactive object does not wake it, so the label is in place before
    // Awake.
    o.AddComponent<Probe>().label = "o";
    Frames(2);
    EXPECT_TRUE(log.entries.empty());
    o.SetActive(true);
    Frames(1);
    const auto names = log.Names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Pause(false)", "o.Start"}));
}

TEST_F(LifecycleTest, DisabledScriptGetsNoCallbacks) {
    Probe& p = Make("p");
    Frames(1);
    log.entries.clear();
    p.SetEnabled(false);
    // OnDisable is called within SetEnabled; no frame has run in between.
    EXPECT_EQ(log.Names(), std::vector<std::string>{"p.OnDisable"});
    log.entries.clear();
    Frames(3);
    EXPECT_TRUE(log.entries.empty());
}

struct DestroyCase {
    const char* name;
    double firstDelay;   // -1: no call
    double secondDelay;  // -1: no call
    // At 60 fps a delay of 1 s runs out in the 60th frame, which the object does not outlive, so
    // 59 are counted; 0.5 s gives 29, and a delay of 0 gives none.
    int framesAlive;     // frames the object is still there after the calls (at 60 fps)
};

class DestroyTiming : public LifecycleTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTiming, EarliestPendingDestructionWins) {
    const DestroyCase& c = GetParam();
    Probe& p = Make("p");
    Frames(1);
    // Turns false once the object is gone, so it can be asked safely after the destruction.
    auto weak = p.gameObject().SelfRef();
    if (c.firstDelay >= 0) Destroy(p.gameObject(), c.firstDelay);
    if (c.secondDelay >= 0) Destroy(p.gameObject(), c.secondDelay);
    int frames = 0;
    // The limit ends the loop if the object is never destroyed.
    while (weak && frames < 1000) {
        Frames(1);
        if (weak) ++frames;
    }
    EXPECT_EQ(frames, c.framesAlive);
    // Two pending calls still destroy the object once.
    EXPECT_EQ(Only("OnDestroy").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyTiming,
    ::testing::Values(DestroyCase{"EndOfFrame", 0, -1, 0}, DestroyCase{"OneSecond", 1, -1, 59},
                      DestroyCase{"LaterCallDoesNotPostpone", 0.5, 2, 29},
                      DestroyCase{"EarlierCallBringsForward", 2, 0.5, 29}, DestroyCase{"NowBeatsDelay", 1, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(LifecycleTest, DestroyedObjectIsGoneAtEndOfFrameWithChildren) {
    Probe& root = Make("root");
    Probe& child = Make("child", &root.transform());
    Frames(1);
    // Destroying the parent takes the child along, which is why the child's handle is the one
    // watched.
    auto childRef = child.gameObject().SelfRef();
    Destroy(root.gameObject());
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Only("OnDestroy"), (std::vector<std::string>{"root.OnDestroy", "child.OnDestroy"}));
    // Using a handle to a destroyed object throws instead of reaching into freed memory.
    EXPECT_THROW(childRef->SetActive(true), MissingReference);
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveASceneChange) {
    Probe& kept = Make("kept");
    Probe& child = Make("keptChild", &kept.transform());
    Probe& gone = Make("gone");
    // Called on the child, but it is the parent's survival that is checked: the whole tree is
    // kept.
    DontDestroyOnLoad(child.gameObject());  // applies to the root
    auto keptRef = kept.gameObject().SelfRef();
    auto goneRef = gone.gameObject().SelfRef();
    Frames(1);
    // Removes the objects at once; the handles are read without another frame.
    world.DestroySceneObjects();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveScripts) {
    Make("p");
    GameObject& off = world.CreateObject("off");
    off.AddComponent<Probe>().label = "off";
    off.SetActive(false);
    Frames(1);
    log.entries.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"p.Pause(true)", "p.Pause(false)"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsAndFrameTime) {
    Make("p");
    Frames(1);
    world.SetTimeScale(0);
    log.entries.clear();
    // The game clock must stand exactly still, so the check below compares without a tolerance.
    const double clock = world.time();
    Frames(30);
    EXPECT_TRUE(Only("FixedUpdate").empty());
    EXPECT_EQ(world.time(), clock);
    EXPECT_EQ(world.deltaTime(), 0.0);
    // Real time goes on: the 30 still frames and the one before them.
    EXPECT_NEAR(world.realtime(), 31.0 / 60.0, 1e-7);
}

TEST_F(LifecycleTest, LongFrameIsCappedForGameTime) {
    // One frame adds at most a third of a second to game time, so a long stall does not set off a
    // burst of fixed steps, while real time takes the full 2 s.
    world.Tick(2.0);
    EXPECT_NEAR(world.time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(world.realtime(), 2.0, 1e-9);
}

// A script whose Update uses an unset handle: one error a frame, the game goes on.
class Holey : public Script {
    GW_TYPE(Holey)
public:
    Ref<GameObject> panel;
    int updates = 0;
    void Update() override {
        ++updates;
        // Throws, as the handle is never set. The counter is raised first, so it also counts the
        // updates that fail.
        panel->SetActive(true);
    }
};

TEST_F(LifecycleTest, MissingReferenceLogsOneErrorNamingObjectAndScript) {
    GameObject& o = world.CreateObject("Hud");
    Holey& h = o.AddComponent<Holey>();
    // The label is the name the error message uses for the unset handle.
    h.panel.SetLabel("panel");
    Frames(1);
    ASSERT_EQ(ErrorCount(), 1);
    const std::string& line = Log::Captured().back().text;
    EXPECT_NE(line.find("Hud"), std::string::npos) << line;
    EXPECT_NE(line.find("Holey"), std::string::npos) << line;
    EXPECT_NE(line.find("'panel' is not set"), std::string::npos) << line;
    Frames(1);
    // The script was not switched off by its failure: it got its Update in the second frame too.
    EXPECT_EQ(h.updates, 2);
}

TEST_F(LifecycleTest, DelayedCallsRunByNameAndCancel) {
    Probe& p = Make("p");
    Frames(1);
    log.entries.clear();
    p.Invoke("Ping", 0.5);
    // A second call under the same name is kept beside the first and does not replace it.
    p.Invoke("Ping", 1.0);
    Frames(30);
    EXPECT_EQ(Only("Ping").size(), 1u);
    // Thirty frames are 0.5 s, so the first call has run and the second is still waiting; the 60
    // frames after this go past its time.
    p.CancelInvoke("Ping");
    Frames(60);
    EXPECT_EQ(Only("Ping").size(), 1u);
    p.Invoke("Nope", 0.1);
    // An unknown name is reported by Invoke itself, before the delay has run.
    EXPECT_TRUE(Log::ContainsError("no operation 'Nope'"));
}

TEST_F(LifecycleTest, DelayedCallWaitsOnGameTime) {
    Probe& p = Make("p");
    Frames(1);
    p.Invoke("Ping", 0.15);
    world.SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(Only("Ping").empty());
    world.SetTimeScale(1);
    // Nine frames of 1/60 s are the full 0.15 s: none of the second spent at time scale 0 counted.
    Frames(9);
    EXPECT_EQ(Only("Ping").size(), 1u);
}

TEST_F(LifecycleTest, ProcessResetRestoresAppStartValues) {
    // Static, because the registered function stays known to the process after this test has
    // returned.
    static int value = 0;
    RegisterProcessReset([] { value = 0; });
    value = 9;
    ResetProcessState();
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(LifecycleTest, ObjectRemovedInsideAWakeBatchIsNotWoken) {
    {
        World::WakeBatch batch(world);
        GameObject& gone = world.CreateObject("gone");
        gone.AddComponent<Probe>().label = "gone";
        world.CreateObject("kept").AddComponent<Probe>().label = "kept";
        // The object goes while it is still waiting to be woken; the batch must drop it before it
        // closes.
        world.DestroyImmediate(gone);
    }
    Frames(1);
    // A frame of -1 means that the timeline has no such entry.
    EXPECT_EQ(log.FrameOf("gone.Awake"), -1);
    EXPECT_NE(log.FrameOf("kept.Start"), -1);
}

TEST_F(LifecycleTest, ComponentRemovedBeforeItStartedNeverStarts) {
    Probe& p = Make("p");
    // The script is awake but its Start is still due in the next frame, so it must also leave the
    // list of those waiting to start.
    world.DestroySceneObjects();
    Frames(1);
    EXPECT_EQ(log.FrameOf("p.Start"), -1);
    (void)p;
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// Destroys another object at once, in the middle of the pass that is calling its Update.
class Wrecker : public Script {
    GW_TYPE(Wrecker)
public:
    GameObject* victim = nullptr;
    void Update() override {
        // The pointer is cleared before the object is destroyed, so the next Update does not use
        // it again.
        if (victim) world().DestroyImmediate(*std::exchange(victim, nullptr));
    }
};

TEST_F(LifecycleTest, RemovingObjectsDuringUpdateIsSafeAndTheyGetNoMoreCalls) {
    GameObject& wrecker = world.CreateObject("wrecker");
    Wrecker& w = wrecker.AddComponent<Wrecker>();
    Probe& victim = Make("victim");
    // Created behind the victim, to show that removing one script does not make the pass miss the
    // one after it.
    Make("after");
    Frames(1);  // everyone starts
    log.entries.clear();
    w.victim = &victim.gameObject();
    Frames(2);
    EXPECT_EQ(Only("victim.Update").size(), 0u);
    EXPECT_EQ(Only("after.Update").size(), 2u);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// Runs a chosen action from its Update, once: what one script does to others mid-pass.
class Switcher : public Script {
    GW_TYPE(Switcher)
public:
    std::function<void()> once;
    void Update() override {
        // Emptied before it is called, so the action runs in one Update only.
        if (once) std::exchange(once, nullptr)();
    }
};

// A pass visits scripts in creation order and looks at each one as it reaches it.
struct PassCase {
    const char* name;
    std::function<void(Probe& early, Probe& late)> act;  // run between `early` and `late`
    std::vector<std::string> thisFrame;                  // the Update calls of that frame
    std::vector<std::string> nextFrame;
};

class PassRulesTest : public LifecycleTest, public ::testing::WithParamInterface<PassCase> {};

// The switcher is created between the other two, so when its action runs, `early` has had its
// Update in this pass and `late` has not. The frame after shows what lasts.
TEST_P(PassRulesTest, UpdateSeesChangesMadeEarlierInItsPass) {
    const PassCase& c = GetParam();
    Probe& early = Make("early");
    Switcher& s = world.CreateObject("switcher").AddComponent<Switcher>();
    Probe& late = Make("late");
    Frames(1);
    log.entries.clear();
    // Captures by reference; the action runs in the next frame, while these locals are still
    // alive.
    s.once = [&] { c.act(early, late); };
    Frames(1);
    EXPECT_EQ(Only(".Update"), c.thisFrame);
    log.entries.clear();
    Frames(1);
    EXPECT_EQ(Only(".Update"), c.nextFrame);
}

const PassCase kPassCases[] = {
    {"DisablingALaterScriptSkipsIt", [](Probe&, Probe& l) { l.SetEnabled(false); },
     {"early.Update"}, {"early.Update"}},
    {"DeactivatingALaterObjectSkipsIt", [](Probe&, Probe& l) { l.gameObject().SetActive(false); },
     {"early.Update"}, {"early.Update"}},
    {"DestroyingALaterObjectAtOnceSkipsIt", [](Probe&, Probe& l) { l.world().DestroyImmediate(l.gameObject()); },
     {"early.Update"}, {"early.Update"}},
    {"DisablingAnEarlierScriptTakesEffectNextFrame", [](Probe& e, Probe&) { e.SetEnabled(false); },
     {"early.Update", "late.Update"}, {"late.Update"}},
    {"OffAndOnAgainInOnePassIsOneCall",
     [](Probe& e, Probe& l) {
         // `early` has already been called and gets no second call for coming back; `late` is
         // active again when the pass reaches it and gets its one call.
         e.SetEnabled(false), e.SetEnabled(true);
         l.gameObject().SetActive(false), l.gameObject().SetActive(true);
     },
     {"early.Update", "late.Update"}, {"early.Update", "late.Update"}},
};
INSTANTIATE_TEST_SUITE_P(Pass, PassRulesTest, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ScriptsEnabledDuringAPassRunByCreationOrder) {
    Probe& early = Make("early");
    Switcher& s = world.CreateObject("switcher").AddComponent<Switcher>();
    Probe& late = Make("late");
    Frames(1);
    early.SetEnabled(false);
    late.gameObject().SetActive(false);
    log.entries.clear();
    s.once = [&] {
        late.gameObject().SetActive(true);  // behind the pass: runs in it
        early.SetEnabled(true);             // already passed: runs from the next frame
    };
    // The first frame gives late.Update alone, the second gives early and then late: coming back
    // on does not change a script's place in the order.
    Frames(2);
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"late.Update", "early.Update", "late.Update"}));
}

// Overrides reached through a base class, or declared private, still run.
class PrivateLate : public Probe {
    GW_TYPE(PrivateLate)
private:
    // Private here, but still an override of the virtual in the base, so a call through the base
    // reaches it. It replaces Probe's version, so no "a.LateUpdate" is logged.
    void LateUpdate() override {
        if (gLog) gLog->Add("private.LateUpdate");
    }
};
// Has no callbacks of its own; the ones it gets are Probe's.
class InheritsProbe : public Probe {};

TEST_F(LifecycleTest, OverridesThroughBasesAndPrivateOnesAreCalled) {
    world.CreateObject("a").AddComponent<PrivateLate>().label = "a";
    world.CreateObject("b").AddComponent<InheritsProbe>().label = "b";
    Frames(1);
    EXPECT_EQ(Only("LateUpdate"), (std::vector<std::string>{"private.LateUpdate", "b.LateUpdate"}));
    EXPECT_EQ(Only("FixedUpdate").size(), 0u);  // a frame of 1/60 s has no fixed step yet
    Frames(1);
    EXPECT_EQ(Only("a.Update").size(), 2u);
    // Two frames are about 0.033 s, enough for one fixed step of 0.02 s.
    EXPECT_EQ(Only("b.FixedUpdate").size(), 1u);
}

}  // namespace
}  // namespace gw::test
