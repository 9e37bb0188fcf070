#include <ostream>

#include "Scenes/scripts/TypingScripts.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {
namespace {

// The objective typewriter with one text element per level, a typing sound and a
// level controller that is never woken (its selectedLevel is set by hand).
class TypingTest : public gw::test::WorldFixture {
protected:
    TypingTest() {
        gw::Audio::SetBackend(nullptr);
        GameObject& controller = world.CreateObject("GamePlay");
        controller.SetActive(false);
        gamePlay = &controller.AddComponent<GamePlay>();
        typer = &world.CreateObject("TypingManager").AddComponent<TypingScripts>();
        typer->GamePlayMangaer = gamePlay->SelfRef<GamePlay>();
        sound = &typer->gameObject().AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = Ref<AudioClip>(AudioClip::Find("noise:0.05"));
        typer->TypingSound = sound->SelfRef<AudioSource>();
    }
    Text& AddElement(const std::string& objective) {
        Text& t = world.CreateObject("Objective").AddComponent<Text>();
        t.text = objective;
        typer->_text.Add(t.SelfRef<Text>());
        return t;
    }
    int Starts() const { return static_cast<gw::SilentAudioBackend&>(gw::Audio::Backend()).startCount(); }

    struct Shown {
        std::string text;
        int64_t frame;
        bool operator==(const Shown&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Shown& s) {
            return o << '"' << s.text << "\" at frame " << s.frame;
        }
    };
    /// Runs frames at 60 a second and keeps each text the element shows, with the frame
    /// it first showed in, counted from the frame the typewriter started.
    std::vector<Shown> Run(Text& element, int frames) {
        std::vector<Shown> out;
        const int64_t first = world.frameCount() + 1;
        for (int i = 0; i < frames; ++i) {
            world.Tick(kFrame);
            if (out.empty() || out.back().text != element.text) out.push_back({element.text, world.frameCount() - first});
        }
        return out;
    }

    GamePlay* gamePlay = nullptr;
    TypingScripts* typer = nullptr;
    AudioSource* sound = nullptr;
};

// Each character 0.1 s (6 frames) after the one before; the first the frame after the
// typewriter starts, as the zero delay is a wait too.
TEST_F(TypingTest, DefaultsTypeOneUnitEveryTenthOfASecondAndEndAsTheTextStarted) {
    Text& objective = AddElement("Dig");
    const auto shown = Run(objective, 40);
    EXPECT_EQ(shown, (std::vector<Shown>{{"", 0}, {"D", 1}, {"Di", 7}, {"Dig", 13}}));
    EXPECT_EQ(objective.text, "Dig");
    EXPECT_EQ(Starts(), 3) << "the sound starts after each character's wait";
    EXPECT_FALSE(sound->isPlaying()) << "the start after the last wait is stopped at once";
}

TEST_F(TypingTest, CursorShowsDuringTheDelayFollowsTheTypingAndGoesAtTheEnd) {
    Text& objective = AddElement("Dig");
    typer->leadingChar = "_";
    typer->leadingCharBeforeDelay = true;
    typer->delayBeforeStart = 0.5f;
    const auto shown = Run(objective, 60);
    EXPECT_EQ(shown, (std::vector<Shown>{{"_", 0}, {"D_", 30}, {"Di_", 36}, {"Dig_", 42}, {"Dig", 48}}));
}

TEST_F(TypingTest, CursorWaitsForTheDelayWhenNotShownBeforeIt) {
    Text& objective = AddElement("Go");
    typer->leadingChar = "<|";
    typer->delayBeforeStart = 0.5f;
    const auto shown = Run(objective, 60);
    EXPECT_EQ(shown, (std::vector<Shown>{{"", 0}, {"G<|", 30}, {"Go<|", 36}, {"Go", 42}}));
}

// A character of two units takes two steps of time but appears whole at the first:
// no step shows half of it, with or without a cursor of two units.
TEST_F(TypingTest, CharacterOfTwoUnitsTakesTwoStepsAndAppearsWhole) {
    Text& objective = AddElement("a\xF0\x9F\x9A\x9C" "b");  // a, tractor (two units), b
    typer->leadingChar = "\xF0\x9F\x91\x89";                 // a pointing hand, two units
    const auto shown = Run(objective, 60);
    const std::string hand = "\xF0\x9F\x91\x89", tractor = "\xF0\x9F\x9A\x9C";
    EXPECT_EQ(shown, (std::vector<Shown>{{"", 0},
                                         {"a" + hand, 1},
                                         {"a" + tractor + hand, 7},
                                         {"a" + tractor + "b" + hand, 19},
                                         {"a" + tractor + "b", 25}}));
    EXPECT_EQ(Starts(), 4) << "four units, four waits";
}

struct EmptyCase {
    const char* name;
    bool cursorBeforeDelay;
    std::vector<std::string> shown;
};

class EmptyObjective : public TypingTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyObjective, ShowsOnlyWhatTheCursorSettingAsks) {
    Text& objective = AddElement("");
    typer->leadingChar = "_";
    typer->leadingCharBeforeDelay = GetParam().cursorBeforeDelay;
    typer->delayBeforeStart = 0.2f;
    std::vector<std::string> texts;
    for (const Shown& s : Run(objective, 30)) texts.push_back(s.text);
    EXPECT_EQ(texts, GetParam().shown);
    EXPECT_EQ(Starts(), 0);
    EXPECT_EQ(ErrorCount(), 0) << "nothing left to cut is not a fault";
}

INSTANTIATE_TEST_SUITE_P(Typing, EmptyObjective,
                         ::testing::Values(EmptyCase{"CursorBeforeDelay", true, {"_", ""}},
                                           EmptyCase{"NoCursorBeforeDelay", false, {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, UnsetElementForTheLevelTypesNothingAndPlaysNothing) {
    Text& levelZero = AddElement("Drive to the quarry");
    typer->_text.Add(Ref<Text>());
    gamePlay->selectedLevel = 1;
    Run(levelZero, 60);
    EXPECT_EQ(levelZero.text, "Drive to the quarry");
    EXPECT_EQ(Starts(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TypingTest, TypesTheElementOfTheLevelInPlay) {
    Text& levelZero = AddElement("Zero");
    Text& levelOne = AddElement("One");
    gamePlay->selectedLevel = 1;
    Run(levelOne, 2);
    EXPECT_EQ(levelOne.text, "O");
    EXPECT_EQ(levelZero.text, "Zero");
}

TEST_F(TypingTest, HiddenWhileTypingStopsWhereItIsAndDoesNotStartAgain) {
    Text& objective = AddElement("Inspect");
    Run(objective, 8);
    ASSERT_EQ(objective.text, "In");
    typer->gameObject().SetActive(false);
    Run(objective, 30);
    typer->gameObject().SetActive(true);
    Run(objective, 60);
    EXPECT_EQ(objective.text, "In");
}

}  // namespace
}  // namespace groundworks::test
