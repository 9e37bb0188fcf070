// The player's mapping of keys and pad buttons to actions: what works an action, how a
// remap swaps an input that was taken, and how a saved mapping reads back or is refused.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/ProcessState.h"

namespace gw {
namespace {

// Input and Controls keep their state in the process, so it is reset on both sides of a test: no
// key or remap comes in from before or leaks out.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { ResetProcessState(); }
    ~ControlsTest() override { ResetProcessState(); }
};

TEST_F(ControlsTest, AnActionIsHeldByEitherKeyOrItsPadButtonAndPressedOnlyInTheFrameItWentDown) {
    for (const char* input : {"W", "Up", "Pad.DPadUp"}) {
        Input::SetKey(input, true);
        // Pressed compares frames, so the key has to be down when a frame begins; the second
        // BeginFrame below makes it an old press, while Held stays true.
        Input::BeginFrame();
        EXPECT_TRUE(Controls::Held(Action::Throttle)) << input;
        EXPECT_TRUE(Controls::Pressed(Action::Throttle)) << input;
        EXPECT_FALSE(Controls::Held(Action::Brake)) << input;
        Input::BeginFrame();
        EXPECT_TRUE(Controls::Held(Action::Throttle)) << input << " still down";
        EXPECT_FALSE(Controls::Pressed(Action::Throttle)) << input << " went down a frame ago";
        Input::SetKey(input, false);
        // Letting go shows in Held at once, without a new frame.
        EXPECT_FALSE(Controls::Held(Action::Throttle)) << input;
    }
    Input::SetKey("DPadUp", true);
    EXPECT_FALSE(Controls::Held(Action::Throttle)) << "a pad button is only its Pad. key";
}

TEST_F(ControlsTest, BindingATakenInputSwapsItWithTheSlotsOldOne) {
    // Slots 0 to kKeySlots - 1 are an action's keys, and slot kKeySlots is its pad button.
    ASSERT_TRUE(Controls::Assign(Action::Horn, 0, "Q"));  // Q turns the arm left by default
    EXPECT_EQ(Controls::Of(Action::Horn).keys[0], "Q");
    EXPECT_EQ(Controls::Of(Action::BaseLeft).keys[0], "H") << "the arm takes the horn's old key";
    Input::SetKey("Q", true);
    EXPECT_TRUE(Controls::Held(Action::Horn));
    EXPECT_FALSE(Controls::Held(Action::BaseLeft));

    // Within one action the two key slots trade places.
    ASSERT_TRUE(Controls::Assign(Action::Throttle, 0, "Up"));
    EXPECT_EQ(Controls::Of(Action::Throttle).keys, (std::array<std::string, kKeySlots>{"Up", "W"}));

    // Pad buttons swap among pad buttons only; an empty slot hands over nothing.
    ASSERT_TRUE(Controls::Assign(Action::Arm2Up, kKeySlots, "A"));
    EXPECT_EQ(Controls::Of(Action::Arm2Up).pad, "A");
    EXPECT_EQ(Controls::Of(Action::Handbrake).pad, "");
    // An empty input clears a slot and is accepted as a change.
    ASSERT_TRUE(Controls::Assign(Action::Camera, 1, ""));
    EXPECT_FALSE(Controls::AreDefaults());
    Controls::ResetToDefaults();
    EXPECT_TRUE(Controls::AreDefaults());
}

TEST_F(ControlsTest, AnInputTheGameDoesNotKnowIsRefusedAndChangesNothing) {
    const struct {
        int slot;
        const char* input;
    } cases[] = {{0, "F13"}, {0, "A "}, {0, "a"}, {0, "Pad.A"}, {1, "DPadUp"}, {kKeySlots, "W"}, {kKeySlots, "Turbo"}, {3, "W"}, {-1, "W"}};
    // The inputs fail for different reasons: unknown names, a stray space, wrong case, a pad
    // button in a key slot, a key in the pad slot, and slots outside 0 to kKeySlots.
    for (const auto& c : cases) {
        EXPECT_FALSE(Controls::Assign(Action::Horn, c.slot, c.input)) << c.slot << " " << c.input;
        EXPECT_TRUE(Controls::AreDefaults()) << c.input;
    }
}

TEST_F(ControlsTest, ASavedMappingReadsBackAsItWas) {
    // Changes two actions, as BaseLeft takes over H; the saved text has to bring both back.
    Controls::Assign(Action::Horn, 0, "Q");
    Controls::Assign(Action::Pause, 1, "P");
    Controls::Assign(Action::Reset, kKeySlots, "");
    const std::string saved = Controls::Serialize();
    // Back to the defaults first, so that what is checked below can come only from the text.
    Controls::ResetToDefaults();
    std::string error;
    ASSERT_TRUE(Controls::Parse(saved, error)) << error << "\n" << saved;
    EXPECT_EQ(Controls::Serialize(), saved);
    EXPECT_EQ(Controls::Of(Action::Pause).keys[1], "P");
    EXPECT_EQ(Controls::Of(Action::Reset).pad, "");
    EXPECT_EQ(Controls::Of(Action::BaseLeft).keys[0], "H");

    // A mapping saved before an action existed keeps that action's defaults.
    Controls::ResetToDefaults();
    ASSERT_TRUE(Controls::Parse("Horn=J/X", error)) << error;
    EXPECT_EQ(Controls::Of(Action::Horn).keys[0], "J");
    EXPECT_EQ(Controls::Of(Action::Throttle).keys[0], "W");
}

TEST_F(ControlsTest, ADamagedMappingIsRefusedWithItsFaultAndTheMappingStays) {
    // A mapping that differs from the defaults, so a refusal that fell back to them would be
    // noticed.
    Controls::Assign(Action::Horn, 0, "J");
    const std::string before = Controls::Serialize();
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "not Action=keys/button"},
        {"Horn=J", "not Action=keys/button"},
        {"Horn/J=X", "not Action=keys/button"},
        {"Turbo=J/X", "no action 'Turbo'"},
        {"Horn=J,K,L/X", "more than 2 keys"},
        {"Horn=F13/X", "'F13' (Horn) is no key"},
        {"Horn=J/Turbo", "'Turbo' (Horn) is no gamepad button"},
        {"Horn=J/X;Horn=K/X", "Horn is given twice"},
        {"Horn=W/", "'W' works both Throttle and Horn"},
        {"Horn=H/A", "'Pad.A' works both Handbrake and Horn"},
        {"Horn=H/X;;", "not Action=keys/button"},
    };
    // W and Pad.A clash with actions the text does not mention, so a mapping is checked together
    // with the defaults it leaves in place. In some cases the fault comes after a valid entry, and
    // that entry must not be applied either.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Controls::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " said: " << error;
        EXPECT_EQ(Controls::Serialize(), before) << c.text;
    }
}

}  // namespace
}  // namespace gw
