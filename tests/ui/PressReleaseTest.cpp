/*
 * Follows presses from the pointer, the keyboard and direct calls to the control that receives
 * them. The tests queue input through UiInput or Input::SetKey, run frames to have it delivered,
 * then read a timeline or a click counter. A pointer belongs to the control it went down on until
 * it is released, wherever it is lifted.
 */
#include "tests/ui/UiFixture.h"

namespace gw::test {
namespace {

// A press-and-hold control, like the arm buttons: it notes every press and release.
class HoldProbe : public Script, public PointerHandler {
    GW_TYPE(HoldProbe)
public:
    // Must be set before the first press, since both handlers use it unchecked. Control does so.
    Timeline* log = nullptr;
    void OnPointerDown(const PointerEventData& e) override { log->Add(gameObject().name + ".down" + std::to_string(e.pointerId)); }
    void OnPointerUp(const PointerEventData& e) override { log->Add(gameObject().name + ".up" + std::to_string(e.pointerId)); }
};
GW_REGISTER(HoldProbe) {}

class PressReleaseTest : public UiFixture {
protected:
    // The Image is what lets a screen point hit the control, as a bare rectangle takes no hits.
    HoldProbe& Control(const std::string& name, float x, float y) {
        GameObject& o = Widget(name, x, y, 100, 100);
        o.AddComponent<Image>();
        HoldProbe& p = o.AddComponent<HoldProbe>();
        p.log = &log;
        return p;
    }
    // Screen points are from the top-left; the widgets above are placed from the bottom-left.
    static Vec2 Screen(float x, float y) { return {x, 1080.0f - y}; }
    Timeline log;
};

TEST_F(PressReleaseTest, ReleaseGoesToThePressedControlAfterSlidingOff) {
    Control("Left", 100, 100);
    Control("Right", 400, 100);
    // Left covers 100 to 200 and Right 400 to 500 across, so the press is inside Left and the
    // release inside Right.
    input().PointerDown(7, Screen(150, 150));
    Frames(1);
    input().PointerUp(7, Screen(450, 150));  // lifted over the other control
    Frames(1);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"Left.down7", "Left.up7"}));
}

TEST_F(PressReleaseTest, AKeyHoldsTheControlAndATapShorterThanAFrameStillPressesIt) {
    HoldProbe& arm = Control("Arm", 100, 100);
    KeyHold& key = arm.gameObject().AddComponent<KeyHold>();
    key.key = "Q";
    Frames(1);
    Input::SetKey("Q", true);
    Frames(2);
    Input::SetKey("Q", false);
    Frames(1);
    // The key is already up when the next frame looks, so the press has to be remembered rather
    // than read from the key's current state. Two frames leave time for both the down and the up.
    Input::SetKey("Q", true);  // down and up between two frames
    Input::SetKey("Q", false);
    Frames(2);
    const std::string down = "Arm.down" + std::to_string(KeyHold::kKeyPointer);
    const std::string up = "Arm.up" + std::to_string(KeyHold::kKeyPointer);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{down, up, down, up}));
}

TEST_F(PressReleaseTest, AnActionsKeyClicksItsButtonOncePerPressAndFollowsARemap) {
    GameObject& horn = Widget("Horn", 100, 100, 100, 100);
    Button& button = horn.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    horn.AddComponent<KeyClick>().action = "Horn";
    // Holds the key for the given number of frames, then runs one more with it up, so that the
    // next tap counts as a new press.
    const auto tap = [&](const char* key, int held) {
        Input::SetKey(key, true);
        Frames(held);
        Input::SetKey(key, false);
        Frames(1);
    };
    tap("H", 5);
    EXPECT_EQ(clicks, 1) << "held, it does not repeat";
    tap("Pad.X", 1);
    EXPECT_EQ(clicks, 2) << "the pad's button for it";
    button.interactable = false;
    tap("H", 1);
    EXPECT_EQ(clicks, 2) << "a button that is not interactable ignores its key";
    button.interactable = true;
    // J takes the place of H in slot 0. Of the two taps that follow, only J's counts, which brings
    // the total from 2 to 3.
    Controls::Assign(Action::Horn, 0, "J");
    tap("H", 1);
    tap("J", 1);
    EXPECT_EQ(clicks, 3) << "the remapped key only";
}

TEST_F(PressReleaseTest, ControlSwitchedOffWhileHeldGetsNoRelease) {
    HoldProbe& left = Control("Left", 100, 100);
    // The frame after this delivers the press while the control is still active. Only the release
    // meets an inactive one.
    input().Press(left.gameObject(), 3);
    Frames(1);
    left.gameObject().SetActive(false);
    input().Release(3);
    Frames(1);
    EXPECT_EQ(log.Names(), std::vector<std::string>{"Left.down3"});
    EXPECT_FALSE(input().IsHeld(3)) << "the pointer is free again";
}

TEST_F(PressReleaseTest, TwoFingersHoldTwoControlsAndReleaseEachOnItsOwn) {
    HoldProbe& left = Control("Left", 100, 100);
    HoldProbe& right = Control("Right", 400, 100);
    // Without a pointer number, Press picks one and returns it, and the log names carry that
    // number.
    const int a = input().Press(left.gameObject());
    const int b = input().Press(right.gameObject());
    EXPECT_NE(a, b) << "each press gets its own pointer";
    Frames(1);
    // Releasing by object ends the pointer held on that object and leaves the other finger down.
    input().Release(right.gameObject());
    Frames(1);
    EXPECT_TRUE(input().IsHeld(a));
    EXPECT_EQ(input().HeldObject(a), &left.gameObject());
    EXPECT_EQ(log.FrameOf("Left.down" + std::to_string(a)), log.FrameOf("Right.down" + std::to_string(b)));
    // FrameOf gives -1 for a name that was never logged, so this says the right control was
    // released and the next line says the left was not.
    EXPECT_NE(log.FrameOf("Right.up" + std::to_string(b)), -1);
    EXPECT_EQ(log.FrameOf("Left.up" + std::to_string(a)), -1);
}

TEST_F(PressReleaseTest, PressOnALabelReachesTheControlAndAnOverlayBlocksIt) {
    HoldProbe& left = Control("Left", 100, 100);
    // The icon covers 110 to 160 on the screen, so the point at 120 hits it first. It has no
    // handler, and the press passes up to its parent.
    Widget("Icon", 10, 10, 50, 50, &left.gameObject()).AddComponent<Image>();
    input().PointerDown(1, Screen(120, 120));
    input().PointerUp(1, Screen(120, 120));
    Frames(1);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"Left.down1", "Left.up1"}));

    log.entries.clear();
    // The panel has no handler either, but Left is not its parent, so the press ends there and no
    // pointer is held.
    Widget("LoadingPanel", 0, 0, 1920, 1080).AddComponent<Image>();  // drawn last: on top
    input().PointerDown(2, Screen(150, 150));
    Frames(1);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(input().IsHeld(2));
}

TEST_F(PressReleaseTest, ButtonIsClickedOnlyWhenPressAndReleaseAreBothOnIt) {
    GameObject& o = Widget("Pause", 100, 100, 100, 100);
    o.AddComponent<Image>();
    int clicks = 0;
    o.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    input().PointerDown(1, Screen(150, 150));
    input().PointerUp(1, Screen(900, 900));
    Frames(1);
    EXPECT_EQ(clicks, 0) << "slid off before lifting";
    input().PointerDown(1, Screen(150, 150));
    // A different point from the press, but still within 100 to 200 both ways, so it counts as a
    // click. The Press and Release pair on the object makes the second.
    input().PointerUp(1, Screen(120, 180));
    input().Press(o);
    input().Release(o);
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

class EventTriggerTest : public UiFixture {};

TEST_F(EventTriggerTest, RaisesDownAndUpForAHeldPedalEvenWhenTheFingerSlidesOff) {
    GameObject& pedal = Widget("Gas", 100, 100, 200, 200);
    // The pedal has no Image. The trigger alone is enough for the pointer to find it.
    auto& trigger = pedal.AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger.onPointerDown.AddListener([&] { seen.push_back("down"); });
    trigger.onPointerUp.AddListener([&] { seen.push_back("up"); });
    input().PointerDown(1, {200, 1080 - 200});
    Frames(1);
    EXPECT_TRUE(trigger.IsHeld());
    input().PointerUp(1, {1500, 100});  // lifted far away
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(trigger.IsHeld());
}

}  // namespace
}  // namespace gw::test
