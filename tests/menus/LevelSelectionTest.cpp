// The selection screen: the cash, which level buttons open, the mode and level panels,
// and the chosen level carried into the gameplay scene.
#include <vector>

#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/PlayerData.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

// Drives the LevelSelection scene with clicks and game time, and checks what opens and where each
// button leads. Tests that need progress store it before StartIn; ToLevelPanel then passes the
// mode panel so that level buttons can be pressed. Three countings meet here: a stored level index
// starts at 0, a card name such as Level2 starts at 1, and position 0 of LevelButtons is card 2.
// Completing index i therefore opens position i, which is card i + 2.
constexpr int kLockable = 9;  // LevelButtons: the buttons of levels 2 to 10

class LevelSelectionTest : public MenusFixture {
protected:
    /// Positions of LevelButtons that are open: interactable, lock marker hidden.
    std::vector<int> OpenPositions() const {
        std::vector<int> open;
        const LevelSelection& s = Get<LevelSelection>("LevelSelection");
        for (int i = 0; i < s.LevelButtons.Length(); ++i) {
            GameObject& button = *s.LevelButtons[i];
            const bool unlocked = button.GetComponent<Button>()->interactable;
            // The lock marker must stay the button's first child. Its own flag is read, not its
            // state in the hierarchy, because tests call this while the level panel is still
            // hidden.
            EXPECT_EQ(unlocked, !button.transform().GetChild(0)->gameObject().activeSelf()) << button.name;
            if (unlocked) open.push_back(i);
        }
        return open;
    }
    void ToLevelPanel() {
        Click("Canvas/Modes/CareerButton");
        // Just past the 4.5 s wait between choosing a mode and the level panel.
        GameSeconds(4.6);
    }
};

TEST_F(LevelSelectionTest, EmptyStoreShowsNoCashAndOnlyTheFirstLevelOpen) {
    StartIn("LevelSelection");
    EXPECT_EQ(TextOf("Canvas/Modes/Cash"), "0");
    EXPECT_EQ(TextOf("Canvas/Levels/Cash"), "0");
    EXPECT_EQ(Get<LevelSelection>("LevelSelection").LevelButtons.Length(), kLockable);
    // Empty although level 1 can be played: its button is not in LevelButtons, so the next line
    // checks it by path.
    EXPECT_EQ(OpenPositions(), std::vector<int>{});
    EXPECT_TRUE(Get<Button>("Canvas/Levels/Level1").interactable);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    EXPECT_EQ(ErrorCount(), 0);
}

struct UnlockCase {
    const char* name;
    std::vector<std::pair<int, int>> completion;  // level index, stored value
    std::vector<int> open;                         // LevelButtons positions
};

// A class of its own, so that the plain LevelSelectionTest cases need no row.
class UnlockTest : public LevelSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, OnlyAStoredOneOpensTheButtonAtItsPosition) {
    // Stored before the scene opens, so that the buttons are set up from these values.
    for (auto [level, value] : GetParam().completion) PlayerPrefs::SetInt(PlayerData::LevelKey(level), value);
    StartIn("LevelSelection");
    EXPECT_EQ(OpenPositions(), GetParam().open);
}

// A level counts as done at exactly 1, so a stored 2 opens nothing. Index 9 is the last level, and
// with positions running from 0 to 8 it has no successor to open.
INSTANTIATE_TEST_SUITE_P(Store, UnlockTest,
                         ::testing::Values(UnlockCase{"Level3Done", {{3, 1}}, {3}},
                                           UnlockCase{"Level3HoldsTwo", {{3, 2}}, {}},
                                           UnlockCase{"LastLevelDoneOpensNothingMore", {{0, 1}, {9, 1}}, {0}},
                                           UnlockCase{"AllButLast", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
                                                      {0, 1, 2, 3, 4, 5, 6, 7, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, CompletingALevelOpensTheNextLevelsButton) {
    PlayerData::RecordLevelCompletion(4);
    StartIn("LevelSelection");
    ToLevelPanel();
    EXPECT_TRUE(Get<Button>("Canvas/Levels/Level6").interactable) << "index 4 is level 5; its successor opens";
    Click("Canvas/Levels/Level6");
    EXPECT_EQ(LevelSelection::LevelNO, 5);
}

TEST_F(LevelSelectionTest, CompletedLevelsCarryATickAndOthersNone) {
    PlayerData::RecordLevelCompletion(0);
    PlayerData::RecordLevelCompletion(4);
    StartIn("LevelSelection");
    ToLevelPanel();
    // Indexes 0 and 4 were completed, which are cards 1 and 5.
    for (int card = 1; card <= 10; ++card)
        EXPECT_EQ(Active("Canvas/Levels/Level" + std::to_string(card) + "/Done"), card == 1 || card == 5) << card;
    EXPECT_FALSE(Active("Canvas/Levels/Level6/Lock")) << "the next one is open, and not ticked";
}

TEST_F(LevelSelectionTest, AnyModeLeadsToTheSameLevelPanelAfterFourAndAHalfSeconds) {
    for (const char* mode : {"Canvas/Modes/CareerButton", "Canvas/Modes/FreeDriveButton"}) {
        StartIn("LevelSelection");
        Click(mode);
        EXPECT_TRUE(Active("Canvas/ModeLoading"));
        // 4.4 s and then 0.2 s more bracket the 4.5 s wait.
        GameSeconds(4.4);
        EXPECT_FALSE(Active("Canvas/Levels")) << mode;
        GameSeconds(0.2);
        EXPECT_TRUE(Active("Canvas/Levels")) << mode;
        EXPECT_FALSE(Active("Canvas/Modes"));
        EXPECT_FALSE(Active("Canvas/ModeLoading"));
    }
    // The value left by the loop's second round, the FreeDriveButton.
    EXPECT_EQ(LevelSelection::ModeNo, 2);
}

TEST_F(LevelSelectionTest, LevelIsChosenAtThePressAndPlayedSixSecondsLater) {
    // Completing index 0 opens Level2; without it the click below would meet a locked button.
    PlayerPrefs::SetInt(PlayerData::LevelKey(0), 1);
    StartIn("LevelSelection");
    ToLevelPanel();
    Click("Canvas/Levels/Level2");
    EXPECT_EQ(LevelSelection::LevelNO, 1);
    EXPECT_TRUE(Active("Canvas/Loading"));
    GameSeconds(5.9);
    EXPECT_EQ(Scene(), "LevelSelection");
    GameSeconds(0.2);
    EXPECT_EQ(Scene(), "GamePlay");
    // Read again after the scene change, because the gameplay scene depends on the choice
    // surviving the load.
    EXPECT_EQ(LevelSelection::LevelNO, 1);
}

TEST_F(LevelSelectionTest, BackButtonsLeadToTheModesThenTheMainMenu) {
    StartIn("LevelSelection");
    ToLevelPanel();
    Click("Canvas/Levels/BackButton");
    EXPECT_TRUE(Active("Canvas/Modes"));
    EXPECT_FALSE(Active("Canvas/Levels"));
    // No wait follows: the frame that Click runs is enough to change the scene.
    Click("Canvas/Modes/BackButton");
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace groundworks::test
