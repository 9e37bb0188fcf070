/*
 * Exercises sliders, buttons and input fields, both by direct calls and through UiInput. Calls on
 * UiInput only queue the action, and the widget gets it in the next frame, before Update. For that
 * reason the tests look once right after the call and again after Frames(1). Listeners collect
 * what the widgets report, so a missing event and a surplus one both show.
 */
#include <cmath>
#include <limits>

#include "tests/ui/UiFixture.h"

namespace gw::test {
namespace {

// A scene script whose operation a widget event is bound to, as a scene file binds it.
class VolumeProbe : public Script {
    GW_TYPE(VolumeProbe)
public:
    std::vector<float> got;
    void updateVolume(float v) { got.push_back(v); }
};
// A binding finds the method by this text, so it has to match the operation named in the binding.
GW_REGISTER(VolumeProbe) { type.Op("updateVolume", &VolumeProbe::updateVolume); }

class SliderTest : public UiFixture {
protected:
    // The range is set before the start value, so that a start such as 80 is held against 0..100
    // and not against the range a new slider has. The listener comes last, so none of this setup
    // reaches events.
    Slider& MakeSlider(float min, float max, bool whole, float start) {
        Slider& s = Widget("Slider", 0, 0, 300, 40).AddComponent<Slider>();
        s.SetMinValue(min);
        s.SetMaxValue(max);
        s.SetWholeNumbers(whole);
        s.SetValueWithoutNotify(start);
        s.onValueChanged.AddListener([this](const FieldValue& v) { events.push_back(static_cast<float>(v.Number())); });
        return s;
    }
    std::vector<float> events;
};

// The slider stands at start, then set is asked for. The value must end at expected, and fires
// says whether that counts as a change.
struct SetCase {
    const char* what;
    float min, max;
    bool whole;
    float start, set;
    float expected;
    bool fires;
};

// The value is clamped and rounded first and compared with the current one afterwards. From 12,
// asking for 12.6 gives 13 and an event, while 12.5 goes to the even 12 and gives none. From 1,
// asking for 5 is clamped back to 1, which is also no change.
TEST_F(SliderTest, ValueChangedFiresOnlyWhenTheConstrainedValueMoves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SetCase cases[] = {
        {"same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"new value", 0, 1, false, 0.5f, 0.3f, 0.3f, true},
        {"above max is clamped", 0, 1, false, 0.5f, 2.0f, 1.0f, true},
        {"clamped onto the current value", 0, 1, false, 1.0f, 5.0f, 1.0f, false},
        {"below min is clamped", 0, 100, true, 37, -3, 0, true},
        {"whole numbers round to the same", 0, 100, true, 12, 12.4f, 12, false},
        {"whole numbers round up", 0, 100, true, 12, 12.6f, 13, true},
        {"a half goes to the even number", 0, 100, true, 12, 12.5f, 12, false},
        {"not a number is ignored", 0, 1, false, 0.5f, nan, 0.5f, false},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Slider& s = MakeSlider(c.min, c.max, c.whole, c.start);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
        // Asserted rather than expected, because events[0] is read next and must exist.
        ASSERT_EQ(events.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_FLOAT_EQ(events[0], c.expected) << "the event carries the new value";
        }
    }
}

TEST_F(SliderTest, SceneBindingWithoutArgumentGetsTheNewValue) {
    Slider& s = MakeSlider(0, 1, false, 0);
    GameObject& controller = world.CreateObject("Controller");
    VolumeProbe& probe = controller.AddComponent<VolumeProbe>();
    // The binding names its target by object, component, type and operation and leaves the
    // argument unset, so the method is handed the slider's new value.
    EventBinding b;
    b.object = controller.shared_from_this();
    b.component = probe.shared_from_this();
    b.targetType = "VolumeProbe";
    b.operation = "updateVolume";
    s.onValueChanged.bindings.push_back(b);
    s.SetValue(0.3f);
    s.SetValueWithoutNotify(0.8f);
    s.SetValue(0.8f);
    EXPECT_EQ(probe.got, std::vector<float>{0.3f}) << "no event without notify, nor for an unchanged value";
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueAndNotifies) {
    Slider& s = MakeSlider(0, 100, false, 80);
    s.SetMaxValue(50);
    // The old value 80 no longer fits under 50, so it is pulled down and listeners hear of it,
    // though SetValue was never called.
    EXPECT_FLOAT_EQ(s.value(), 50);
    EXPECT_EQ(events, std::vector<float>{50});
    s.SetMinValue(10);
    EXPECT_EQ(events.size(), 1u) << "50 is still inside 10..50";
}

TEST_F(SliderTest, SceneFieldsSetInAnyOrderAreConstrainedSilentlyOnWake) {
    const TypeInfo* type = TypeRegistry::Instance().Find("Slider");
    ASSERT_NE(type, nullptr);
    // Made through the registry and not yet on an object, as a loader would have it, so the fields
    // can be written before the slider wakes.
    auto slider = std::static_pointer_cast<Slider>(type->create());
    slider->onValueChanged.AddListener([this](const FieldValue& v) { events.push_back(float(v.Number())); });
    // The value is written before its maximum. Clamping at this point could lose the 7.6, so it
    // has to wait.
    type->FindField("value")->set(*slider, FieldValue(7.6));
    type->FindField("maxValue")->set(*slider, FieldValue(10.0));
    type->FindField("wholeNumbers")->set(*slider, FieldValue(true));
    // Attaching wakes the slider with all its fields in place: 7.6 fits within the maximum of 10
    // and rounds to 8.
    world.CreateObject("Age").Attach(slider);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(type->FindField("value")->get(*slider).Number(), 8) << "a dump reads the value";
}

TEST_F(SliderTest, DraggedSliderReachesTheWidgetAtStepThreeUnlessNotInteractable) {
    Slider& s = MakeSlider(0, 1, false, 0);
    ASSERT_TRUE(input().SetSlider(s.gameObject(), 0.3f));
    EXPECT_TRUE(events.empty()) << "queued, not delivered inside the call";
    Frames(1);
    EXPECT_EQ(events, std::vector<float>{0.3f});
    // A drag on a slider that is not interactable leaves the value at 0.3.
    s.interactable = false;
    input().SetSlider(s.gameObject(), 0.9f);
    Frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.3f);
}

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        button = &Widget("Play", 100, 100, 200, 80).AddComponent<Button>();
        button->onClick.AddListener([this] { log.Add("click"); });
    }
    Button* button = nullptr;
    Timeline log;
};

// Writes "update" into the timeline each frame.
class FrameProbe : public Script {
    GW_TYPE(FrameProbe)
public:
    Timeline* log = nullptr;
    void Update() override { log->Add("update"); }
};
GW_REGISTER(FrameProbe) {}

TEST_F(ButtonTest, ClickIsDeliveredAtStepThreeOfTheNextFrame) {
    world.CreateObject("Probe").AddComponent<FrameProbe>().log = &log;
    // Lets the probe settle in first. What this frame logs is cleared, so the next frame's entries
    // stand alone.
    Frames(1);
    log.entries.clear();
    ASSERT_TRUE(input().Click(button->gameObject()));
    EXPECT_TRUE(log.entries.empty()) << "not inside the call";
    Frames(1);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"click", "update"})) << "input comes before Update";
}

TEST_F(ButtonTest, ClickDoesNothingOnAnUnusableButton) {
    // Each spoil breaks one condition for a click. The button itself stays usable in the parent
    // case, where only the canvas is switched off.
    struct Case {
        const char* what;
        std::function<void(Button&)> spoil;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }},
        {"parent inactive", [this](Button&) { canvas->SetActive(false); }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(*button);
        input().Click(button->gameObject());
        Frames(1);
        EXPECT_TRUE(log.entries.empty());
        // Everything is restored whichever case ran, so that each case begins with a usable button
        // and fails for its own reason only.
        button->interactable = true;
        button->SetEnabled(true);
        button->gameObject().SetActive(true);
        canvas->SetActive(true);
    }
    input().Click(button->gameObject());
    Frames(1);
    EXPECT_EQ(log.entries.size(), 1u) << "usable again";
}

TEST_F(ButtonTest, DeactivatedBetweenTheCallAndDeliveryIsNotClicked) {
    input().Click(button->gameObject());
    // The button was usable when the click was queued. Its state at delivery is what decides.
    button->gameObject().SetActive(false);
    Frames(1);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ButtonTest, ClickOnALabelWorksItsButtonAndOnAPlainObjectIsAnError) {
    GameObject& label = Widget("Label", 0, 0, 200, 80, &button->gameObject());
    label.AddComponent<Text>().text = "PLAY";
    EXPECT_TRUE(input().Click(label));
    Frames(1);
    EXPECT_EQ(log.entries.size(), 1u);
    // The canvas has no Button, nor does a parent supply one as it did for the label, so the call
    // fails at once and logs why.
    EXPECT_FALSE(input().Click(*canvas));
    EXPECT_TRUE(Log::ContainsError("'Canvas' has no Button"));
}

using InputFieldTest = UiFixture;

TEST_F(InputFieldTest, TypingReplacesTheTextCutToTheLimitInCharactersNotBytes) {
    InputField& f = Widget("Name", 0, 0, 400, 60).AddComponent<InputField>();
    // The first letter takes two bytes in UTF-8, so "Åsa" is three characters but four bytes. A
    // cut after three bytes would leave "Ås".
    f.characterLimit = 3;
    std::vector<std::string> changed, ended;
    f.onValueChanged.AddListener([&](const FieldValue& v) { changed.push_back(v.As<std::string>()); });
    f.onEndEdit.AddListener([&](const FieldValue& v) { ended.push_back(v.As<std::string>()); });
    ASSERT_TRUE(input().Type(f.gameObject(), "Åsa-Märta"));
    EXPECT_EQ(f.text(), "") << "queued, not typed inside the call";
    Frames(1);
    EXPECT_EQ(f.text(), "Åsa");
    // Both entries are queued in one frame and delivered in order. The first repeats the current
    // text, so it ends an edit without a change.
    input().Type(f.gameObject(), "Åsa");
    input().Type(f.gameObject(), "");
    Frames(1);
    EXPECT_EQ(changed, (std::vector<std::string>{"Åsa", ""})) << "the same text again changes nothing";
    EXPECT_EQ(ended, (std::vector<std::string>{"Åsa", "Åsa", ""})) << "but editing still ends each time";
}

}  // namespace
}  // namespace gw::test
