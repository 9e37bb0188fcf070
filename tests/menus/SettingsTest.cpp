// The main menu's settings and controls screens: every option saved as it is chosen and
// read back after a restart (a new store on the same file, the process's values reset,
// the saved settings applied as the host applies them), remapping by pressing the new
// key, and a damaged saved mapping that costs nothing else.
#include <gtest/gtest.h>

#include "Scenes/menu-ui/ControlsScreen.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/PlayerSettings.h"
#include "platform/scene/Language.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/TempDir.h"

namespace groundworks::test {
namespace {

constexpr const char* kOptions = "Canvas/Settings/DisplayOptions/";
constexpr const char* kControls = "Canvas/Controls/";

class SettingsTest : public MenusFixture {
protected:
    // The destructor body runs before the members are destroyed, so PlayerPrefs lets go of the
    // store while it still exists.
    ~SettingsTest() override { PlayerPrefs::Use(nullptr); }

    // Call it before OpenSettings, so that the menu reads from and writes to this file. A failed
    // ASSERT returns from this helper alone, not from the test that called it.
    void UseStore() {
        std::string error;
        store_ = SaveStore::Open(dir_.File("prefs.db"), &error);
        ASSERT_TRUE(store_) << error;
        PlayerPrefs::Use(store_.get());
    }
    /// The game ends and starts again on the same saved data: the settings it holds in
    /// memory go back to their app-start values, and the host applies the saved ones.
    void Restart() {
        // The order matters: PlayerPrefs drops its pointer before the store is destroyed, and the
        // in-memory values are reset while the file is closed, so none of the resets can end up in
        // the saved data. Only then is the file opened again and applied.
        PlayerPrefs::Use(nullptr);
        store_.reset();
        Controls::ResetToDefaults();
        Language::Use(Language::kEnglish);
        Canvas::SetUiScale(1);
        AudioListener::SetEffectsVolume(1);
        UseStore();
        PlayerSettings::ApplySaved();
    }
    void OpenSettings() {
        StartIn("MainMenu");
        GameSeconds(6.1);
        Click("Canvas/Menu/SettingsButton");
    }
    // Gives the label's own text, which stays English whatever the language; Language::Shown turns
    // it into what the player sees. After the switch to German the label is still "Language:
    // Deutsch" here, and "Sprache: Deutsch" once passed through Shown.
    std::string Label(const std::string& option) { return TextOf(kOptions + option + "/Label"); }
    /// Clicks slot `column` of row `row` on the controls page shown, then presses `key`.
    void Remap(int row, int column, const std::string& key) {
        Click(std::string(kControls) + "Row" + std::to_string(row) + "/Slot" + std::to_string(column));
        // The key is down for one frame and up for the next, so a following Remap starts with a
        // fresh press.
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
    std::string SlotText(int row, int column) {
        return TextOf(std::string(kControls) + "Row" + std::to_string(row) + "/Slot" + std::to_string(column) + "/Label");
    }

    // Declared before the store, so it is destroyed after it, once the database file is closed.
    gw::test::TempDir dir_;
    std::unique_ptr<SaveStore> store_;
};

TEST_F(SettingsTest, EveryOptionIsSavedAsChosenAppliedAtOnceAndShownAgainAfterARestart) {
    UseStore();
    OpenSettings();
    EXPECT_EQ(Label("Shadows"), "Shadows: low");
    EXPECT_EQ(Label("AntiAliasing"), "Anti-aliasing: MSAA 4x");
    EXPECT_EQ(Label("Resolution"), "Resolution: 100%");
    EXPECT_EQ(Label("UiScale"), "UI scale: 100%");
    EXPECT_EQ(Label("Language"), "Language: English");
    Click(std::string(kOptions) + "Shadows");
    Click(std::string(kOptions) + "AntiAliasing");
    // Clicked twice, as each click moves one step through the choices: the two together lead from
    // 100% to 75%.
    Click(std::string(kOptions) + "Resolution");
    Click(std::string(kOptions) + "Resolution");
    Click(std::string(kOptions) + "UiScale");
    Click(std::string(kOptions) + "Language");
    Slide("Canvas/Settings/Effects", 0.4f);
    EXPECT_EQ(Label("Shadows"), "Shadows: high");
    EXPECT_EQ(Label("AntiAliasing"), "Anti-aliasing: off") << "after MSAA 4x comes none";
    EXPECT_EQ(Label("Resolution"), "Resolution: 75%");
    EXPECT_EQ(Label("UiScale"), "UI scale: 70%") << "the largest scale steps round to the smallest";
    EXPECT_EQ(Label("Language"), "Language: Deutsch");
    EXPECT_FLOAT_EQ(Canvas::uiScale(), 0.7f) << "every canvas at once";
    EXPECT_EQ(Language::Current(), "de");
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 0.4f);
    EXPECT_EQ(Language::Shown(TextOf("Canvas/Settings/Title")), "Einstellungen");

    Restart();
    // The defaults passed to these reads differ from the expected values, so a key that was not
    // saved fails the check. The resolution is stored as a fraction, 0.75 for the label's 75%.
    EXPECT_EQ(PlayerPrefs::GetString(DisplayKeys::Shadows, ""), "high");
    EXPECT_EQ(PlayerPrefs::GetString(DisplayKeys::AntiAliasing, ""), "off");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DisplayKeys::RenderScale, 0), 0.75f);
    // Restart put the scale back to 1, the language to English and the effects volume to 1, so
    // 0.7, "de" and 0.4 can come only from the saved settings.
    EXPECT_FLOAT_EQ(Canvas::uiScale(), 0.7f);
    EXPECT_EQ(Language::Current(), "de");
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 0.4f);
    SceneManager::LoadScene("MainMenu");
    GameSeconds(6.5);
    Click("Canvas/Menu/SettingsButton");
    EXPECT_EQ(Label("Shadows"), "Shadows: high") << "shown as saved";
    EXPECT_EQ(Label("UiScale"), "UI scale: 70%");
    EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Settings/Effects").value(), 0.4f);
    EXPECT_EQ(Language::Shown(Label("Language")), "Sprache: Deutsch");
}

TEST_F(SettingsTest, EffectsFollowTheirVolumeAndTheMusicDoesNot) {
    Audio::SetBackend(nullptr);  // a fresh silent backend
    // The cast is to a reference, so a backend of another type throws here instead of giving a
    // null pointer to the checks below.
    auto& sound = dynamic_cast<SilentAudioBackend&>(Audio::Backend());
    OpenSettings();
    AudioSource& effect = world.CreateObject("Horn").AddComponent<AudioSource>();
    effect.clip = AudioClip::Find("tone:440:2");
    effect.volume = 0.5f;
    effect.Play();
    // The horn's own 0.5 times 0.4 makes the 0.2 expected of its voice, while its AudioSource
    // keeps 0.5. The music's voice has to match its source exactly, with no such factor.
    Slide("Canvas/Settings/Effects", 0.4f);
    Frames(1);
    EXPECT_FLOAT_EQ(sound.Find(effect.voice())->volume, 0.2f) << "its own volume times the effects'";
    EXPECT_FLOAT_EQ(sound.Find(MusicSource().voice())->volume, MusicSource().volume) << "the music keeps its own";
}

TEST_F(SettingsTest, TheControlsScreenRemapsByTheNextKeySwapsATakenOneAndSurvivesARestart) {
    UseStore();
    OpenSettings();
    Click("Canvas/Settings/ControlsButton");
    ASSERT_TRUE(Active("Canvas/Controls"));
    EXPECT_EQ(TextOf(std::string(kControls) + "Row0/Action"), "Accelerate / walk forward");
    // Slots 0 and 1 of a row hold the action's two keys, and slot 2 holds its pad button.
    EXPECT_EQ(SlotText(0, 0), "W");
    EXPECT_EQ(SlotText(0, 1), "Up");
    EXPECT_EQ(SlotText(0, 2), "D-pad ↑");
    EXPECT_EQ(SlotText(5, 0), "H") << "row 5 is the horn";

    // The key is already taken, so the two actions trade: the horn gets Q, and the arm gets H
    // instead of being left without a key.
    Remap(5, 0, "Q");  // Q turns the arm
    EXPECT_EQ(SlotText(5, 0), "Q");
    EXPECT_EQ(Controls::Of(Action::BaseLeft).keys[0], "H") << "the arm takes the horn's old key";
    EXPECT_EQ(TextOf(std::string(kControls) + "Prompt"), "Swapped with: Arm: turn left");

    // Written out rather than done with Remap, because the pad press has to arrive while the slot
    // is waiting, and the slot must still be waiting afterwards for P.
    Click(std::string(kControls) + "Row8/Slot1");
    EXPECT_EQ(TextOf(std::string(kControls) + "Prompt"), ControlsScreen::kWaitingForKey);
    Input::SetKey("Pad.Start", true);  // a pad button does not fill a key's slot
    Frames(1);
    Input::SetKey("Pad.Start", false);
    Input::SetKey("P", true);
    Frames(1);
    Input::SetKey("P", false);
    EXPECT_EQ(SlotText(8, 1), "P") << "pause on P as well as Escape";

    Click(std::string(kControls) + "Row1/Slot0");
    // One slot waits at a time: this click moves the wait here and puts S back in the slot above.
    Click(std::string(kControls) + "Row2/Slot0");  // another slot clicked instead
    EXPECT_EQ(SlotText(1, 0), "S") << "the first slot waits no more";
    EXPECT_EQ(SlotText(2, 0), "…");
    // While a slot waits, Escape ends the wait, keeps the old button and leaves the screen open.
    // With no slot waiting, the same key closes the screen, as checked further down.
    Remap(4, 2, "Escape");  // gives up waiting
    EXPECT_EQ(Controls::Of(Action::Handbrake).pad, "A");
    Remap(6, 2, "Backspace");  // leaves the camera without a pad button
    EXPECT_EQ(SlotText(6, 2), "—");
    // Rows count from zero again on each page, so Row0 is now the arm's left turn, showing the H
    // it got in the swap.
    Click(std::string(kControls) + "ArmPage");
    EXPECT_EQ(TextOf(std::string(kControls) + "Row0/Action"), "Arm: turn left");
    EXPECT_EQ(SlotText(0, 0), "H");
    EXPECT_FALSE(Active(std::string(kControls) + "Row8")) << "the arm has eight buttons";
    // The press that a key slot ignored above is taken by a pad slot. The mapping keeps it without
    // its prefix, as "Start".
    Remap(7, 2, "Pad.Start");
    EXPECT_EQ(Controls::Of(Action::BucketDown).pad, "Start");
    Input::SetKey("Escape", true);
    Frames(1);
    Input::SetKey("Escape", false);
    EXPECT_FALSE(Active("Canvas/Controls")) << "Escape closes the screen when it waits for nothing";
    EXPECT_TRUE(Active("Canvas/Settings"));

    Restart();
    EXPECT_EQ(Controls::Of(Action::Horn).keys[0], "Q");
    EXPECT_EQ(Controls::Of(Action::BaseLeft).keys[0], "H");
    EXPECT_EQ(Controls::Of(Action::Pause).keys[1], "P");
    // A cleared button is saved as cleared; the default does not come back on the next start.
    EXPECT_EQ(Controls::Of(Action::Camera).pad, "");
    EXPECT_EQ(Controls::Of(Action::BucketDown).pad, "Start");

    SceneManager::LoadScene("MainMenu");
    GameSeconds(6.5);
    Click("Canvas/Menu/SettingsButton");
    Click("Canvas/Settings/ControlsButton");
    EXPECT_EQ(SlotText(5, 0), "Q") << "shown as saved";
    Click(std::string(kControls) + "ResetButton");
    EXPECT_TRUE(Controls::AreDefaults());
    EXPECT_EQ(SlotText(5, 0), "H");
    // The file held the remapped keys before the reset, so defaults after another restart show
    // that the reset itself was written.
    Restart();
    EXPECT_TRUE(Controls::AreDefaults()) << "the defaults are saved too";
}

TEST_F(SettingsTest, ADamagedSavedMappingGivesTheDefaultKeysWithOneLogLineAndLosesNothingElse) {
    UseStore();
    // Entries read action=keys/pad and are separated by semicolons. Both actions claim J, and the
    // whole mapping is then dropped, including the horn's X, which clashes with nothing.
    PlayerPrefs::SetString(DisplayKeys::Controls, "Horn=J/X;Throttle=J/");
    PlayerPrefs::SetString(DisplayKeys::Language, "de");
    PlayerPrefs::SetInt("TotalCash", 700);
    Restart();
    EXPECT_TRUE(Controls::AreDefaults());
    EXPECT_TRUE(Log::ContainsError("the saved controls do not read ('J' works both Throttle and Horn)"));
    EXPECT_EQ(PlayerPrefs::GetString(DisplayKeys::Controls, ""), "Horn=J/X;Throttle=J/") << "kept until the player remaps";
    EXPECT_EQ(Language::Current(), "de");
    // Neither this value nor the language has anything to do with the controls, so both must come
    // through the rejected mapping unchanged.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash", 0), 700);

    // A language code missing from the table falls back to English and is logged.
    PlayerPrefs::SetString(DisplayKeys::Language, "xx");
    Restart();
    EXPECT_EQ(Language::Current(), "en");
    EXPECT_TRUE(Log::ContainsError("the saved language 'xx' is not in the language table"));
}

}  // namespace
}  // namespace groundworks::test
