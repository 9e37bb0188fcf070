// The language table: every text a player reads has its English key and a German
// translation, the screens show German once it is chosen (the typewriter types it too),
// numbers in a text survive the translation, and a damaged table is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Scenes/menu-ui/ControlsScreen.h"
#include "Scenes/menu-ui/DisplaySettings.h"
#include "Scenes/scripts/LevelHud.h"
#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/NextLevelLabel.h"
#include "Scenes/scripts/TypingScripts.h"
#include "platform/host/ImGuiOverlay.h"
#include "platform/host/PlayerSettings.h"
#include "platform/scene/Language.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

// Checks the language table against the texts the game can show. TextsThePlayerReads gathers them
// from the scene and prefab JSON, through CollectTexts, and from constants and functions in the
// code; HasWords drops those with nothing to translate. The tests look up German for what was
// gathered, switch the language by clicks and read the shown strings, and feed damaged tables to
// LoadTable. A script's new text has to be added to TextsThePlayerReads, or the table check does
// not see it.
constexpr const char* kGerman = "de";

/// A text the player reads as words: two letters or more (not a key's letter, a number).
bool HasWords(const std::string& text) {
    int letters = 0;
    // Each comparison adds 0 or 1, and just the plain letters A to Z count: "W" gives 1 and is
    // skipped, "14:37" gives 0, "12 km/h" gives 3 and needs an entry in the table.
    for (char c : text) letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letters >= 2;
}

// Walks a list of objects and, by calling itself, their children. Absent components, fields or
// children fall back to empty values, but a component must have a "type", since reading a missing
// key through a const json is undefined. The set merges repeated texts.
void CollectTexts(const nlohmann::json& objects, std::set<std::string>& out) {
    for (const nlohmann::json& o : objects) {
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            if (c["type"] == "Text" && fields.contains("text")) out.insert(fields["text"].get<std::string>());
            if (c["type"] == "LevelHud")
                for (const auto& line : fields.value("objectiveLines", nlohmann::json::array())) out.insert(line.get<std::string>());
        }
        CollectTexts(o.value("children", nlohmann::json::array()), out);
    }
}

/// Every text of every scene and prefab file, and those the scripts write.
std::set<std::string> TextsThePlayerReads() {
    std::set<std::string> texts;
    // The iterator does not go into subfolders, so a scene or prefab has to lie directly in one of
    // these two folders to be read.
    for (const char* folder : {"/Scenes", "/Resources"})
        for (const auto& f : std::filesystem::directory_iterator(std::string(GW_SOURCE_DIR) + folder)) {
            const std::string name = f.path().filename().string();
            if (!name.ends_with(".scene.json") && !name.ends_with(".prefab.json")) continue;
            std::ifstream in(f.path());
            // A file without "objects" yields null here, which loops zero times and adds nothing.
            CollectTexts(nlohmann::json::parse(in)["objects"], texts);
        }
    // A default-made label carries the texts set in code.
    const NextLevelLabel next;
    texts.insert({next.nextText, next.lastText});
    for (int a = 0; a < kActionCount; ++a) texts.insert(std::string(Controls::Label(static_cast<Action>(a))));
    for (const std::string& key : Controls::KeyNames()) texts.insert(key);
    for (const std::string& pad : Controls::PadNames()) texts.insert(std::string(Controls::PadLabel(pad)));
    texts.insert({ControlsScreen::kWaitingForKey, ControlsScreen::kWaitingForButton, ControlsScreen::kSwappedWith});
    texts.insert({ImGuiOverlay::kConsentTitle, ImGuiOverlay::kConsentBody, ImGuiOverlay::kAccept, ImGuiOverlay::kDecline});
    // The samples vary the distance below and above 1000 m and the bumps between none, one and
    // several, so that the different wordings of the report are gathered. The first row names
    // std::tuple, which gives the bare braces after it their type.
    for (const auto& [seconds, metres, bumps] : {std::tuple{65.0f, 240.0f, 3}, {65.0f, 240.0f, 1}, {900.0f, 1500.0f, 0}, {9.0f, 2500.0f, 1}})
        texts.insert(LevelHud::Report(seconds, metres, bumps));
    return texts;
}

class LanguageTest : public MenusFixture {
protected:
    // Runs for each test, after the base constructor has set the asset root, so a language or
    // table left by one test is loaded afresh for the next.
    LanguageTest() { Language::LoadTable(); }
};

TEST_F(LanguageTest, EveryTextOfTheTableHasBothLanguages) {
    // An ASSERT, because the next line reads the second entry.
    ASSERT_EQ(Language::Languages().size(), 2u);
    EXPECT_EQ(Language::Languages()[1].code, kGerman);
    std::ostringstream missing;
    // Gaps are collected first and reported together, so one run names them all.
    for (const std::string& key : Language::Keys())
        if (Language::Translation(key, kGerman).empty()) missing << "\n  \"" << key << "\"";
    EXPECT_EQ(missing.str(), "") << "texts without German";
    // Keeps the loop above from passing on an empty or cut-down table.
    EXPECT_GT(Language::Keys().size(), 100u);
}

TEST_F(LanguageTest, EveryTextAPlayerReadsIsInTheTable) {
    std::set<std::string> texts = TextsThePlayerReads();
    // Every state of every option of the settings screen.
    StartIn("MainMenu");
    auto& settings = Get<DisplaySettings>("Canvas/Settings/DisplayOptions");
    for (int option = 0; option < DisplaySettings::kOptions; ++option)
        for (int step = 0; step < 8; ++step) {
            // The label is read before the toggle, so the starting state is included; an option
            // that cycles through up to eight states has all of them gathered.
            texts.insert(DisplaySettings::Label(option));
            settings.Toggle(option);
        }
    std::ostringstream missing;
    // German is asked for by its code, so the result does not depend on which language is chosen
    // at this point.
    for (const std::string& text : texts)
        if (HasWords(text) && Language::Translation(text, kGerman).empty()) missing << "\n  \"" << text << "\"";
    EXPECT_EQ(missing.str(), "") << "texts the language table lacks";
}

TEST_F(LanguageTest, AfterTheSwitchTheMenusAndTheLevelShowGermanAndTheLogStaysEnglish) {
    StartIn("MainMenu");
    GameSeconds(6.1);
    // TextOf gives the text the component holds, and Shown gives what the player sees of it. That
    // is why the same path reads PLAY before the switch and SPIELEN after it.
    const auto shown = [&](const std::string& path) { return Language::Shown(TextOf(path)); };
    EXPECT_EQ(shown("Canvas/Menu/PlayButton/Label"), "PLAY");
    Click("Canvas/Menu/SettingsButton");
    Click("Canvas/Settings/DisplayOptions/Language");
    EXPECT_EQ(shown("Canvas/Menu/PlayButton/Label"), "SPIELEN");
    EXPECT_EQ(shown("Canvas/Settings/Title"), "Einstellungen");
    EXPECT_EQ(shown("Canvas/Settings/DisplayOptions/Language/Label"), "Sprache: Deutsch");
    EXPECT_EQ(shown("Canvas/Menu/Name"), "Gast") << "the name no one has typed yet";
    Click("Canvas/Settings/ControlsButton");
    EXPECT_EQ(shown("Canvas/Controls/Row4/Action"), "Handbremse");
    EXPECT_EQ(shown("Canvas/Controls/Row4/Slot0/Label"), "Leertaste");

    // The level: its objective typed in German, the script-made texts with their numbers.
    LevelSelection::LevelNO = 3;
    SceneManager::LoadScene("GamePlay");
    GameSeconds(30);
    // Index 3 matches the LevelNO set before the load, and the 30 seconds give the typewriter time
    // to get through the sentence.
    const std::string typed = Get<TypingScripts>("TypingManager")._text[3]->text;
    EXPECT_NE(typed.find("Fahre am Teich vorbei"), std::string::npos) << typed;
    EXPECT_EQ(Language::Shown("Level complete! +500"), "Geschafft! +500");
    // 65 s becomes 1:05 and 1250 m becomes 1,2 km with a German decimal comma; two bumps take the
    // plural.
    EXPECT_EQ(Language::Shown(LevelHud::Report(65, 1250, 2)), "Zeit 1:05  ·  Gefahren 1,2 km  ·  2 Stöße");
    EXPECT_EQ(Language::Shown("12 km/h"), "12 km/h");
    EXPECT_EQ(Language::Shown("14:37"), "14:37") << "no words, nothing to translate";
    EXPECT_TRUE(Log::Contains("loading intersitial ad")) << "the log keeps its fixed English texts";
}

TEST_F(LanguageTest, ADamagedTableIsRefusedWithItsFaultAndTheOldOneStays) {
    // Each row pairs a table with a part of the message it must produce. Texts are counted from 1
    // in the messages, so the repeated "Yes" in the last row is text 2.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{", "line 1"},
        {R"({"texts": []})", "'languages' must list"},
        {R"({"languages": [{"code": "de", "name": "Deutsch"}], "texts": []})", "first language must be English"},
        {R"({"languages": [{"code": "en"}], "texts": []})", "needs a 'code' and a 'name'"},
        {R"({"languages": [{"code": "en", "name": "English"}]})", "'texts' must be a list"},
        {R"({"languages": [{"code": "en", "name": "English"}], "texts": [{"de": "Ja"}]})", "text 1 has no English"},
        {R"({"languages": [{"code": "en", "name": "English"}], "texts": [{"en": "Yes", "fr": "Oui"}]})", "'fr' is no language"},
        {R"({"languages": [{"code": "en", "name": "English"}], "texts": [{"en": "Yes"}, {"en": "Yes"}]})", "text 2 repeats \"Yes\""},
    };
    // German is chosen first, so "Yes" showing as "Ja" proves after each refusal that both the old
    // table and the chosen language are still in place.
    ASSERT_TRUE(Language::Use(kGerman));
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Language::LoadTable(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " said: " << error;
        EXPECT_EQ(Language::Shown("Yes"), "Ja") << c.text;
    }
}

}  // namespace
}  // namespace groundworks::test
