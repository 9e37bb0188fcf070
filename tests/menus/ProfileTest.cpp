// The profile screen, a panel of the main menu: picks stored at once, name and age on
// saving, every profile write made durable, and the main menu showing the result.
#include <filesystem>
#include <memory>

#include "Scenes/menu-ui/ProfileScript.h"
#include "Scenes/scripts/MainMenu.h"
#include "Scenes/scripts/PlayerData.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/TempDir.h"

namespace groundworks::test {
namespace {

constexpr const char* kProfile = "Canvas/Profile";

// Moves into and out of the profile panel, shared by the tests below. A value that has to be
// stored beforehand goes into PlayerPrefs before OpenProfile, because that one call both starts
// the menu and opens the panel.
class ProfileTest : public MenusFixture {
protected:
    /// The menu, then the profile panel opened from it and its opening cover over.
    void OpenProfile() {
        StartIn("MainMenu");
        GameSeconds(6.1);
        Click("Canvas/Menu/ProfileButton");
        // Just past the two-second cover, which still shows at 1.9 s and is gone by 2.1 s.
        GameSeconds(2.1);
    }
    void Back() {
        Click("Canvas/Profile/BackButton");
        GameSeconds(0.2);  // the menu again, and its profile display (0.05 s)
    }
};

TEST_F(ProfileTest, OpensWithTheAgeAtZeroBehindATwoSecondCover) {
    StartIn("MainMenu");
    GameSeconds(6.1);
    // Moved off zero first, without telling the listeners, so the 0 checked at the end has to come
    // from opening the panel and not from the value the slider started with.
    Get<Slider>("Canvas/Profile/Age").SetValueWithoutNotify(40);
    Click("Canvas/Menu/ProfileButton");
    EXPECT_TRUE(Active("Canvas/Profile/AdLoading"));
    GameSeconds(1.9);
    EXPECT_TRUE(Active("Canvas/Profile/AdLoading"));
    GameSeconds(0.2);
    EXPECT_FALSE(Active("Canvas/Profile/AdLoading"));
    const Slider& age = Get<Slider>("Canvas/Profile/Age");
    EXPECT_EQ(age.minValue(), 0);
    EXPECT_EQ(age.maxValue(), 100);
    EXPECT_EQ(age.value(), 0);
}

struct AgeCase {
    float slider;
    int years;
};

class AgeTest : public ProfileTest, public ::testing::WithParamInterface<AgeCase> {};

// Halves round to the even neighbour: 12.5 gives 12 and 16.5 gives 16, where rounding half up
// would give 13 and 17, while 13.5 gives 14 and 17.5 gives 18, which cutting off the fraction
// would miss. The label and the stored age must agree.
TEST_P(AgeTest, HalvesGoToTheEvenYear) {
    OpenProfile();
    Slide("Canvas/Profile/Age", GetParam().slider);
    EXPECT_EQ(TextOf("Canvas/Profile/AgeValue"), std::to_string(GetParam().years));
    // The slider cannot reach -1, so reading it back means the key is absent rather than holding
    // an age of 0.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::UserAge, -1), -1) << "moving the slider stores nothing";
    Click("Canvas/Profile/SaveButton");
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::UserAge, -1), GetParam().years);
}

INSTANTIATE_TEST_SUITE_P(Slider, AgeTest,
                         ::testing::Values(AgeCase{12.5f, 12}, AgeCase{13.5f, 14}, AgeCase{17.5f, 18}, AgeCase{16.5f, 16},
                                           AgeCase{37.0f, 37}, AgeCase{36.6f, 37}));

TEST_F(ProfileTest, EmptyNameIsStoredAndShownInsteadOfGuest) {
    OpenProfile();
    Type("Canvas/Profile/Name", "");
    Click("Canvas/Profile/SaveButton");
    // The default tells a stored empty name from a missing one; with "" as the default both would
    // pass.
    EXPECT_EQ(PlayerPrefs::GetString(SavedKeys::Username, "(absent)"), "");
    Back();
    EXPECT_EQ(TextOf("Canvas/Menu/Name"), "");
}

TEST_F(ProfileTest, TheNameBoxStartsWithTheStoredNameAndSavingKeepsIt) {
    PlayerPrefs::SetString(SavedKeys::Username, "Ana Maria");
    OpenProfile();
    EXPECT_EQ(Get<InputField>("Canvas/Profile/Name").text(), "Ana Maria");
    Click("Canvas/Profile/Avatars/Avatar1");
    Click("Canvas/Profile/SaveButton");
    EXPECT_EQ(PlayerPrefs::GetString(SavedKeys::Username, "(absent)"), "Ana Maria") << "picking an avatar and saving";
}

TEST_F(ProfileTest, LeavingWithoutSavingKeepsTheStoredNameButNotThePicks) {
    PlayerPrefs::SetString(SavedKeys::Username, "Ana");
    OpenProfile();
    Type("Canvas/Profile/Name", "Bob");
    Click("Canvas/Profile/Avatars/Avatar2");
    Click("Canvas/Profile/Flags/Flag1");
    EXPECT_EQ(Get<Image>("Canvas/Profile/AvatarPreview").sprite, Get<Image>("Canvas/Profile/Avatars/Avatar2/Picture").sprite);
    EXPECT_TRUE(Active("Canvas/Profile/Avatars/Avatar2/Selected"));
    EXPECT_FALSE(Active("Canvas/Profile/Avatars/Avatar0/Selected"));
    Back();
    EXPECT_EQ(TextOf("Canvas/Menu/Name"), "Ana");
    // Picks are indices counted from zero: Avatar2 is stored as 2 and shows avatarSprites[2],
    // Flag1 shows flagSprites[1]. They outlast leaving unsaved because the click itself stores
    // them, while the typed name waits for the save button.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::SelectedAvatar), 2);
    EXPECT_EQ(Get<Image>("Canvas/Menu/Avatar").sprite->name, Get<ProfileScript>(kProfile).avatarSprites[2]->name);
    EXPECT_EQ(Get<Image>("Canvas/Menu/Flag").sprite->name, Get<ProfileScript>(kProfile).flagSprites[1]->name);
}

TEST_F(ProfileTest, EveryProfileWriteIsDurableAtOnce) {
    // Declared before the stores, so it is destroyed after them and their files are closed by
    // then.
    gw::test::TempDir dir;
    std::string error;
    std::unique_ptr<SaveStore> store = SaveStore::Open(dir.File("save.db"), &error);
    ASSERT_TRUE(store) << error;
    // Set before the panel opens, so that the menu's reads and the writes under test all go to
    // this file.
    PlayerPrefs::Use(store.get());
    OpenProfile();
    Click("Canvas/Profile/Avatars/Avatar1");
    Click("Canvas/Profile/Flags/Flag3");
    Type("Canvas/Profile/Name", "Ana");
    Slide("Canvas/Profile/Age", 41);
    Click("Canvas/Profile/SaveButton");
    ASSERT_TRUE(store->WaitForSave());  // the writer thread reports the last save done

    // What the database file holds without its write-ahead log: what a power cut keeps.
    std::filesystem::copy_file(dir.File("save.db"), dir.File("kept.db"));
    std::unique_ptr<SaveStore> kept = SaveStore::Open(dir.File("kept.db"), &error);
    // PlayerPrefs holds a plain pointer to a store owned by this test, so it is taken back before
    // the remaining checks, which read the copied file directly.
    PlayerPrefs::Use(nullptr);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->GetInt(SavedKeys::SelectedAvatar, -1), 1);
    EXPECT_EQ(kept->GetInt(SavedKeys::SelectedFlag, -1), 3);
    EXPECT_EQ(kept->GetString(SavedKeys::Username, "(absent)"), "Ana");
    EXPECT_EQ(kept->GetInt(SavedKeys::UserAge, -1), 41);
}

TEST_F(ProfileTest, InterstitialButtonCoversTheScreenForSixSeconds) {
    OpenProfile();
    // The button reuses the object of the opening cover. OpenProfile has already waited that one
    // out, so a cover seen from here on belongs to the button: still up at 5.9 s, gone at 6.1 s.
    Click("Canvas/Profile/AdButton");
    EXPECT_TRUE(Active("Canvas/Profile/AdLoading"));
    GameSeconds(5.9);
    EXPECT_TRUE(Active("Canvas/Profile/AdLoading"));
    GameSeconds(0.2);
    EXPECT_FALSE(Active("Canvas/Profile/AdLoading"));
}

TEST_F(ProfileTest, PrivacyPageOpensTheMenuAddress) {
    OpenProfile();
    Click("Canvas/Profile/PrivacyButton");
    // The whole list is compared, so a second opened address would fail the test as well as a
    // wrong one.
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{Get<MainMenu>("MainMenu").privacyPolicyURL});
}

}  // namespace
}  // namespace groundworks::test
