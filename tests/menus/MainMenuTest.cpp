// The main menu on its own scene: the opening ad cover, the profile display, the
// driving-control choice, the panels, the reward and the web pages.
#include "platform/host/DisplayKeys.h"
#include "tests/support/TempDir.h"
#include <climits>

#include "Scenes/scripts/MainMenu.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/packages/vehicle/VehicleControls.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

// Runs the real MainMenu scene on an emptied store and checks what it shows, saves and starts. A
// test first stores the values it needs, then OpenMenu opens the scene and waits out the opening
// ads, and clicks work the panels. Results are read from labels, sprites, highlight flags, the
// vehicle control mode and the requests Application has recorded. Values must be stored before
// OpenMenu, since the profile is filled in as the menu opens. The last test replaces the store
// with one on a file to play through a restart.
constexpr const char* kMenu = "Canvas/Menu";
// The order follows the saved scheme number: 0 is the wheel, 1 the buttons, 2 tilt. Highlights
// returns its flags in this order, so a change here shifts the expected lists.
const char* const kHighlights[] = {"Canvas/Settings/Wheel/Selected", "Canvas/Settings/Buttons/Selected",
                                   "Canvas/Settings/Tilt/Selected"};

class MainMenuTest : public MenusFixture {
protected:
    /// The menu opened and its opening ads over.
    void OpenMenu() {
        StartIn("MainMenu");
        // Just past the 6 s of opening ads, before which the menu is hidden.
        GameSeconds(6.1);
    }
    std::vector<bool> Highlights() const {
        std::vector<bool> lit;
        // The highlight's own flag is read, so the result holds while the settings panel is
        // closed.
        for (const char* h : kHighlights) lit.push_back(At(h).activeSelf());
        return lit;
    }
    std::string SpriteOf(const std::string& path) const { return Get<Image>(path).sprite->name; }
    MainMenu& Menu() const { return Get<MainMenu>("MainMenu"); }
};

TEST_F(MainMenuTest, FirstLaunchShowsTheDefaults) {
    OpenMenu();
    EXPECT_EQ(TextOf("Canvas/Menu/Cash"), "0");
    EXPECT_EQ(TextOf("Canvas/Menu/Name"), "Guest");
    EXPECT_EQ(TextOf("Canvas/Menu/Age"), "0");
    EXPECT_EQ(SpriteOf("Canvas/Menu/Avatar"), "avatar-none.png") << "the scene's own picture";
    EXPECT_EQ(SpriteOf("Canvas/Menu/Flag"), "flag-none.png");
    // Nothing is stored yet, so scheme 0 applies and the wheel is lit.
    EXPECT_EQ(Highlights(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MainMenuTest, MenuShowsOnlyOnceTheOpeningAdsAreOver) {
    // OpenMenu is not used here, because it would skip the very seconds this test looks at.
    StartUp();
    Open("MainMenu");
    Frames(1);
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_FALSE(Active(kMenu));
    GameSeconds(5.9);
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_FALSE(Active(kMenu)) << "2 s banner + 4 s interstitial, in game time";
    GameSeconds(0.2);
    EXPECT_FALSE(Active("Canvas/Loading"));
    EXPECT_TRUE(Active(kMenu));
}

// The stored number is used for both the avatar and the flag.
struct PictureCase {
    int stored;
    const char* shown;  // the avatar picture the menu shows
};

class AvatarDisplayTest : public MainMenuTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(AvatarDisplayTest, OnlyAPictureInTheListIsShown) {
    PlayerPrefs::SetInt(SavedKeys::SelectedAvatar, GetParam().stored);
    PlayerPrefs::SetInt(SavedKeys::SelectedFlag, GetParam().stored);
    OpenMenu();
    EXPECT_EQ(SpriteOf("Canvas/Menu/Avatar"), GetParam().shown);
    // The flag's sprite is not compared, but a flag number outside the list must not log an error
    // either.
    EXPECT_EQ(ErrorCount(), 0);
}

// 4 and -1 lie outside the list, so the scene's own picture stays in place.
INSTANTIATE_TEST_SUITE_P(Stored, AvatarDisplayTest,
                         ::testing::Values(PictureCase{2, "avatar2.png"}, PictureCase{0, "avatar0.png"},
                                           PictureCase{4, "avatar-none.png"}, PictureCase{-1, "avatar-none.png"}));

TEST_F(MainMenuTest, StoredProfileIsShown) {
    PlayerPrefs::SetString(SavedKeys::Username, "Ana");
    PlayerPrefs::SetInt(SavedKeys::UserAge, 37);
    PlayerPrefs::SetInt(SavedKeys::TotalCash, 1500);
    PlayerPrefs::SetInt(SavedKeys::SelectedFlag, 3);
    PlayerPrefs::SetInt(SavedKeys::Controlls, 1);
    OpenMenu();
    EXPECT_EQ(TextOf("Canvas/Menu/Name"), "Ana");
    EXPECT_EQ(TextOf("Canvas/Menu/Age"), "37");
    EXPECT_EQ(TextOf("Canvas/Menu/Cash"), "1500");
    EXPECT_EQ(SpriteOf("Canvas/Menu/Flag"), "flag3.png");
    EXPECT_EQ(Highlights(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::TouchButtons);
}

TEST_F(MainMenuTest, ChoosingASchemeAppliesItAtOnce) {
    OpenMenu();
    Click("Canvas/Menu/SettingsButton");
    Click("Canvas/Settings/Tilt");
    // Checked without pressing the save button: the click on a scheme stores it, lights it and
    // sets the mode.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Controlls), 2);
    EXPECT_EQ(Highlights(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::Tilt);
}

TEST_F(MainMenuTest, SavedSchemeOutsideTheTableLeavesModeAndLightsNone) {
    // A mode other than the default is set first, so that keeping it can be told apart from
    // falling back to the wheel. The saved 7 has no scheme, as the numbers run from 0 to 2.
    VehicleControls::SetMode(MobileControlMode::TouchButtons);
    PlayerPrefs::SetInt(SavedKeys::Controlls, 7);
    OpenMenu();
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::TouchButtons);
    EXPECT_EQ(Highlights(), std::vector<bool>({false, false, false}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MainMenuTest, SettingsSaveButtonWritesNothing) {
    PlayerPrefs::SetInt(SavedKeys::Controlls, 1);
    OpenMenu();
    Click("Canvas/Menu/SettingsButton");
    EXPECT_TRUE(Active("Canvas/Settings"));
    // Turns the store into comparable lines of key and value, with a mark for keys that were
    // touched but hold nothing, so that both a changed value and a newly written key would show.
    auto Snapshot = [] {
        std::vector<std::string> keys;
        for (const TouchedKey& k : PlayerPrefs::Current().TouchedKeys())
            keys.push_back(k.key + "=" + (k.stored ? k.ValueText() : "(absent)"));
        return keys;
    };
    // Taken after the panel has opened, so that the save click alone lies between the two
    // snapshots.
    const auto before = Snapshot();
    Click("Canvas/Settings/SaveButton");
    EXPECT_FALSE(Active("Canvas/Settings"));
    EXPECT_EQ(Snapshot(), before);
}

struct RewardCase {
    int cash;
    int presses;
    int after;
};

class RewardTest : public MainMenuTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, EachPressDoublesTheCashAtOnce) {
    PlayerPrefs::SetInt(SavedKeys::TotalCash, GetParam().cash);
    OpenMenu();
    for (int i = 0; i < GetParam().presses; ++i) Click("Canvas/Menu/RewardButton");
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), GetParam().after);
    // The label keeps the old amount, as pressing the button changes the stored cash but not the
    // text on screen.
    EXPECT_EQ(TextOf("Canvas/Menu/Cash"), std::to_string(GetParam().cash)) << "shown on the next opening";
}

// Two presses take 500 to 1000 and then 2000, while 0 stays 0. INT_MAX / 2 + 1 is 1073741824,
// whose double is one more than an int can hold, so the result stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cash, RewardTest,
                         ::testing::Values(RewardCase{0, 1, 0}, RewardCase{500, 1, 1000}, RewardCase{500, 2, 2000},
                                           RewardCase{INT_MAX / 2 + 1, 1, INT_MAX}));

TEST_F(MainMenuTest, WebPagesOpenTheSceneAddresses) {
    OpenMenu();
    Click("Canvas/Menu/PrivacyButton");
    Click("Canvas/Menu/MoreGamesButton");
    Click("Canvas/Menu/RateButton");
    // Addresses are recorded in click order, and the fixture's opener starts no browser. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{Menu().privacyPolicyURL, Menu().makerStoreURL, Menu().gameStoreURL}));
    for (const std::string& url : Application::OpenedUrls()) EXPECT_TRUE(Application::IsSafeUrl(url)) << url;
}

TEST_F(MainMenuTest, ExitPanelNoClosesItYesQuits) {
    OpenMenu();
    Click("Canvas/Menu/ExitButton");
    EXPECT_TRUE(Active("Canvas/Exit"));
    Click("Canvas/Exit/No");
    EXPECT_FALSE(Active("Canvas/Exit"));
    EXPECT_FALSE(Application::QuitRequested());
    // "No" has closed the panel, so it is opened again before "Yes" can be pressed.
    Click("Canvas/Menu/ExitButton");
    Click("Canvas/Exit/Yes");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenuTest, PlayLeavesForLevelSelectionAfterTheAdBreak) {
    OpenMenu();
    Click("Canvas/Menu/PlayButton");
    EXPECT_TRUE(Active("Canvas/Loading"));
    // 5.9 s and then 0.2 s more bracket the 6 s ad break.
    GameSeconds(5.9);
    EXPECT_EQ(Scene(), "MainMenu");
    GameSeconds(0.2);
    EXPECT_EQ(Scene(), "LevelSelection");
}

}  // namespace
}  // namespace groundworks::test

namespace groundworks::test {
namespace {

// The window options on the settings screen are saved at once and read back after a
// restart of the game (a new store on the same file).
TEST_F(MainMenuTest, WindowOptionsAreSavedAndSurviveARestart) {
    // Declared before the stores, so it is destroyed after them and the folder outlives the open
    // database.
    gw::test::TempDir dir;
    std::string error;
    auto store = SaveStore::Open(dir.File("prefs.db"), &error);
    ASSERT_TRUE(store) << error;
    // PlayerPrefs gets a plain pointer while the test keeps ownership, so it has to be detached
    // before the store goes away.
    PlayerPrefs::Use(store.get());
    OpenMenu();
    Click("Canvas/Menu/SettingsButton");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/Fullscreen/Label"), "Full screen: off");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/Vsync/Label"), "Vsync: on");
    Click("Canvas/Settings/DisplayOptions/Fullscreen");
    Click("Canvas/Settings/DisplayOptions/Vsync");
    Click("Canvas/Settings/DisplayOptions/FrameRate");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/Fullscreen/Label"), "Full screen: on");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/Vsync/Label"), "Vsync: off");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/FrameRate/Label"), "Frame rate: on");
    // Detach first, then close: the file is released before it is opened a second time, as in a
    // restart.
    PlayerPrefs::Use(nullptr);
    store.reset();

    auto again = SaveStore::Open(dir.File("prefs.db"), &error);
    ASSERT_TRUE(again) << error;
    PlayerPrefs::Use(again.get());
    // Each default is the opposite of the expected value, so a key that was not saved fails the
    // check.
    EXPECT_EQ(PlayerPrefs::GetInt(DisplayKeys::Fullscreen, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(DisplayKeys::Vsync, 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(DisplayKeys::ShowFps, 0), 1);
    // The start-up objects from OpenMenu are still there, so just the scene is loaded again.
    SceneManager::LoadScene("MainMenu");
    GameSeconds(6.5);
    Click("Canvas/Menu/SettingsButton");
    EXPECT_EQ(TextOf("Canvas/Settings/DisplayOptions/Fullscreen/Label"), "Full screen: on") << "shown as saved";
    // Detached before the store is destroyed at the end of the scope; the fixture's destructor
    // uses PlayerPrefs after that.
    PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace groundworks::test
