// From launch to the main menu: the first scene, the splash, the loading overlay, and
// what a second start-up copy leaves alive.
#include <utility>
#include <vector>

#include "ALL Game Data/Loading.h"
#include "AdmobAdManager/AdmobAdManager.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

class StartUpTest : public MenusFixture {
protected:
    bool BannerVisible(ads::AdPosition position) const {
        for (const ads::BannerSnapshot& b : ads::Network::Instance().Snapshot().banners)
            if (b.position == position && b.visible) return true;
        return false;
    }
};

TEST_F(StartUpTest, LaunchReachesTheMainMenuEightSecondsAfterTheFirstSceneOpens) {
    ASSERT_EQ(*SceneManager::FirstSceneName().value, "Intro");
    Open("Intro");
    std::vector<std::pair<std::string, double>> changes;  // scene, seconds since the first opened
    for (int frame = 1; frame <= 9 * 60; ++frame) {
        const std::string before = Scene();
        Frames(1);
        if (Scene() != before) changes.emplace_back(Scene(), frame / 60.0);
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, "Splash");
    EXPECT_NEAR(changes[0].second, 6.0, 0.05);
    EXPECT_EQ(changes[1].first, "MainMenu");
    EXPECT_NEAR(changes[1].second, 8.0, 0.05);
    EXPECT_TRUE(AdmobAdManager::instance) << "the ad manager outlives the first scenes";
    EXPECT_TRUE(MusicSource().isPlaying()) << "and so does the music";
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartUpTest, SecondStarterLeavesTheFirstMusicAlone) {
    Open("Intro");
    Frames(2);
    BackGroundMusicController* first = BackGroundMusicController::Instance();
    AudioSource& music = MusicSource();
    ASSERT_TRUE(music.isPlaying());
    Open("Intro");  // a scene that wakes Starter again: a second copy of the start-up objects
    Frames(1);
    EXPECT_EQ(BackGroundMusicController::Instance(), first);
    EXPECT_EQ(CountNamed("BackgroundMusic"), 1) << "the copy's music object removed itself";
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

// Opened again from inside a frame (as the game does), the copy wakes in the load at the
// end of that frame and must be gone before the next one shows or plays anything.
TEST_F(StartUpTest, TheCopyOfTheMusicIsGoneByTheFrameAfterTheReload) {
    Open("Intro");
    Frames(2);
    AudioSource& music = MusicSource();
    SceneManager::LoadScene("Intro");
    Frames(1);  // ends with the load
    EXPECT_EQ(CountNamed("BackgroundMusic"), 1) << "the copy is still there after its frame";
    int playing = 0;
    for (const auto& o : world.Objects())
        if (const AudioSource* s = o->IsDestroyed() ? nullptr : o->GetComponent<AudioSource>())
            playing += s->isPlaying() && s->clip.TryGet() == music.clip.TryGet();
    EXPECT_EQ(playing, 1) << "only the first copy's music plays";
    Frames(1);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartUpTest, LoadingOverlayWaitsForTheGameToRunThenSetsItGoing) {
    StartUp();
    Seconds(1);  // the ads are ready
    AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();  // left up by the level button
    world.SetTimeScale(0);
    GameObject& screen = world.CreateObject("Screen");
    GameObject& overlay = world.CreateObject("AdLoading", &screen.transform());
    overlay.SetActive(false);
    screen.AddComponent<Loading>().AdLoaading = overlay.SelfRef();

    Seconds(10);
    EXPECT_TRUE(overlay.activeSelf()) << "game time stands still, and so does the overlay";
    world.SetTimeScale(0.5f);
    Seconds(9.9);
    EXPECT_TRUE(overlay.activeSelf());
    Seconds(0.2);  // 5 s of game time at half speed
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_FALSE(BannerVisible(ads::AdPosition::BottomLeft));
    EXPECT_TRUE(BannerVisible(ads::AdPosition::Top)) << "the top banner stays";
}

}  // namespace
}  // namespace groundworks::test
