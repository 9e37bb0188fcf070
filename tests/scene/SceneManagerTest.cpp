// Scene loads by name: at the end of the frame, with kept-alive objects and their
// sequences surviving, fresh objects on a reload, and a faulty scene refused whole.
#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

// Every test starts with "First" loaded as scene id 1 and one frame run, so its probes have woken
// and started. Entries from that start-up are still in the log unless a test clears it.
class SceneManagerTest : public SceneFixture {
  protected:
    SceneManagerTest() {
        const LoadResult first = SceneManager::LoadSceneNow("First");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(first.ok) << first.error;
        Frames(1);
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log.Names()) n += e == entry;
        return n;
    }
    // Looks at root objects only, so a child of the same name is not counted.
    int RootsNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* r : world.Roots()) n += r->name == name;
        return n;
    }
};

TEST_F(SceneManagerTest, TheFirstSceneLoadsAtOnce) {
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    EXPECT_EQ(SceneManager::GetActiveSceneId(), 1);
    ASSERT_NE(world.Find("A/A1"), nullptr);
    EXPECT_EQ(world.Find("A/A1")->sceneId, 1);
    EXPECT_EQ(SceneManager::FirstSceneName().value, "First");
}

TEST_F(SceneManagerTest, ALoadHappensAtTheEndOfTheFrameAndKeptObjectsGoOn) {
    // A Ref turns false once its object is destroyed, where a plain pointer would be left dangling
    // by the scene change.
    Ref<GameObject> a = world.Find("A")->SelfRef();
    Ref<GameObject> keeper = world.Find("Keeper")->SelfRef();
    // The probe's next Update passes this name to LoadScene and then notes "requested", which puts
    // the request in the middle of the frame.
    a->GetComponent<SceneProbe>()->loadOnUpdate = "Second";
    log.entries.clear();
    // The number of the frame about to run, taken beforehand so that the log entries can be
    // matched to it.
    const int64_t frame = world.frameCount() + 1;
    Frames(1);

    // The rest of the frame ran before the old scene went away.
    const auto names = log.Names();
    // Position of an entry in the log. An absent entry gives names.size(), later than any real
    // one; the last link, b.Awake, is also pinned by the FrameOf check.
    auto at = [&](const std::string& e) {
        return std::find(names.begin(), names.end(), e) - names.begin();
    };
    EXPECT_LT(at("a.requested"), at("z.LateUpdate"));
    EXPECT_LT(at("z.LateUpdate"), at("a.OnDestroy"));
    EXPECT_LT(at("a.OnDestroy"), at("b.Awake"));
    EXPECT_EQ(log.FrameOf("b.Awake"), frame);
    EXPECT_EQ(Count("keeper.OnDestroy"), 0);

    EXPECT_FALSE(a) << "the old scene's objects are destroyed";
    ASSERT_TRUE(keeper);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    EXPECT_EQ(world.Find("B")->sceneId, 2);
    // A kept object carries the id of the scene it came from, not that of the active one.
    EXPECT_EQ(keeper->sceneId, 1);

    const int keeperTicks = SceneProbe::Ticks()["keeper"];
    const int aTicks = SceneProbe::Ticks()["a"];
    Seconds(1);
    // SceneProbe::Count adds one every 0.1 seconds, so one second brings ten.
    EXPECT_EQ(SceneProbe::Ticks()["keeper"], keeperTicks + 10)
        << "a kept object's sequence runs on";
    EXPECT_EQ(SceneProbe::Ticks()["a"], aTicks) << "a destroyed object's sequence has ended";
    // The load comes at the end of its frame, so the new objects wake in that frame but start only
    // in the next.
    EXPECT_EQ(log.FrameOf("b.Start"), frame + 1);
}

TEST_F(SceneManagerTest, ReloadingStartsTheSceneAfresh) {
    Ref<GameObject> oldA = world.Find("A")->SelfRef();
    SceneManager::ReloadScene();
    Frames(1);
    EXPECT_FALSE(oldA);
    GameObject* newA = world.Find("A");
    ASSERT_NE(newA, nullptr);
    // The id counts loads, not scenes: the same name loaded again gets a new one.
    EXPECT_EQ(newA->sceneId, 2);
    // The log was not cleared, so the first Awake from the constructor is counted too.
    EXPECT_EQ(Count("a.Awake"), 2) << "the new objects wake again";
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    EXPECT_EQ(RootsNamed("Keeper"), 2)
        << "the kept one stays; the scene's own copy is new (its script decides)";
}

TEST_F(SceneManagerTest, AFaultySceneLeavesTheCurrentOneRunning) {
    Ref<GameObject> a = world.Find("A")->SelfRef();
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_TRUE(Log::ContainsError("Broken.scene.json: object \"bad\", field \"SceneProbe.keep\""));
    EXPECT_TRUE(a);
    EXPECT_EQ(Count("b.Awake"), 0) << "nothing of the faulty file was made";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    // Growing ticks show that the old scene's sequences still run, not just that its objects
    // exist.
    const int ticks = SceneProbe::Ticks()["a"];
    Seconds(0.5);
    EXPECT_GT(SceneProbe::Ticks()["a"], ticks);

    SceneManager::LoadScene("Nowhere");
    Frames(1);
    EXPECT_TRUE(Log::ContainsError("Nowhere.scene.json: no such file"));
    // A name that walks out of the scene folder is refused through the result, and the current
    // scene stays.
    EXPECT_FALSE(SceneManager::LoadSceneNow("../Resources/Crate").ok);
    EXPECT_TRUE(a);
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    SceneManager::LoadScene("Second");
    SceneManager::LoadScene("First");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    // The constructor's load was 1, so running both requests would have ended at 3.
    EXPECT_EQ(SceneManager::GetActiveSceneId(), 2) << "one load, not two";
    EXPECT_EQ(Count("b.Awake"), 0);
}

}  // namespace
}  // namespace gw::test
