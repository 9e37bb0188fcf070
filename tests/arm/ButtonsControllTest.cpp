/*
 * Presses and releases ButtonsControll, by direct pointer calls and through UiInput, and checks
 * the flags in ButtonsInfo that result. Those flags are static and shared: a button writes the one
 * picked by its currentBtn, and the arm built by ArmFixture reads them in its physics steps. Most
 * checks therefore look at the whole set through Raised(), which also catches a press that reaches
 * the wrong flag. One test follows a press all the way to the joint angle and the sound.
 */
#include "Scenes/scripts/Controlls/ButtonsControll.h"
#include "platform/ui/UiInput.h"
#include "tests/arm/ArmFixture.h"

namespace groundworks::test {
namespace {

using B = ButtonType;

class ButtonsTest : public ArmFixture {
protected:
    ButtonsControll& MakeButton(B which, Transform* parent = nullptr) {
        ButtonsControll& b = world.CreateObject("button", parent).AddComponent<ButtonsControll>();
        b.currentBtn = which;
        return b;
    }
    // Returns the indices of the raised flags in ascending order, so one comparison checks the
    // expected flag and that all others are down.
    static std::vector<int> Raised() {
        std::vector<int> out;
        for (int i = 0; i < ButtonsInfo::kCount; ++i)
            if (Flag(static_cast<B>(i))) out.push_back(i);
        return out;
    }
    PointerEventData touch{};
};

TEST_F(ButtonsTest, EachButtonDrivesItsOwnFlagInTableOrder) {
    // Lists the flags by name in enum order, independently of ButtonsInfo::Flag, so a swapped
    // entry in that lookup shows up here.
    bool* const byName[] = {&ButtonsInfo::baseLeftPressing,   &ButtonsInfo::baseRightPressing,
                            &ButtonsInfo::arm1upPressing,     &ButtonsInfo::arm1downPressing,
                            &ButtonsInfo::arm2upPressing,     &ButtonsInfo::arm2downPressing,
                            &ButtonsInfo::bucketupPressing,   &ButtonsInfo::bucketdownPressing};
    for (int i = 0; i < ButtonsInfo::kCount; ++i) {
        ButtonsControll& b = MakeButton(static_cast<B>(i));
        b.OnPointerDown(touch);
        EXPECT_TRUE(b.pressing);
        EXPECT_TRUE(*byName[i]) << "button " << i;
        EXPECT_EQ(Raised(), std::vector<int>{i});
        b.OnPointerUp(touch);
        EXPECT_FALSE(b.pressing);
        EXPECT_TRUE(Raised().empty());
    }
}

// Through the player's input: the press holds until the finger that made it comes up,
// also when it slid off the button first; another finger's release does not count.
TEST_F(ButtonsTest, HeldUntilThePressingTouchIsReleasedEvenOffTheButton) {
    ButtonsControll& b = MakeButton(B::arm1up);
    ButtonsControll& other = MakeButton(B::baseLeft);
    gw::UiInput& input = gw::UiInput::Of(world);
    // Press returns the id of the touch it makes, and the release has to carry the same id to
    // reach the button that touch pressed.
    const int finger = input.Press(b.gameObject());
    const int second = input.Press(other.gameObject());
    Steps(1);
    EXPECT_TRUE(Flag(B::arm1up));
    input.PointerUp(second, Vec2(0, 0));
    Steps(1);
    EXPECT_TRUE(Flag(B::arm1up)) << "another finger's release";
    EXPECT_FALSE(Flag(B::baseLeft));
    input.PointerUp(finger, Vec2(5000, 5000));  // lifted far away from the button
    Steps(1);
    EXPECT_FALSE(Flag(B::arm1up));
    EXPECT_FALSE(b.pressing);
}

TEST_F(ButtonsTest, TwoFingersOnTwoButtonsRaiseTwoFlags) {
    ButtonsControll& left = MakeButton(B::baseLeft);
    ButtonsControll& up = MakeButton(B::arm1down);
    left.OnPointerDown({1, {}});
    up.OnPointerDown({2, {}});
    // baseLeft is 0 and arm1down is 3 in the flag order.
    EXPECT_EQ(Raised(), (std::vector<int>{0, 3}));
    left.OnPointerUp({1, {}});
    EXPECT_EQ(Raised(), std::vector<int>{3});
}

TEST_F(ButtonsTest, TwoButtonsOfOneTypeShareTheFlag) {
    ButtonsControll& a = MakeButton(B::bucketup);
    ButtonsControll& b = MakeButton(B::bucketup);
    a.OnPointerDown({1, {}});
    b.OnPointerDown({2, {}});
    b.OnPointerUp({2, {}});
    // The flag is a plain bool and not a count of presses, so the first release lowers it although
    // the other button is still pressed.
    EXPECT_FALSE(Flag(B::bucketup)) << "releasing either clears it";
    EXPECT_TRUE(a.pressing);
}

TEST_F(ButtonsTest, HidingTheHeldButtonReleasesItAndShowingItAgainStartsReleased) {
    GameObject& panel = world.CreateObject("ArmPanel");
    ButtonsControll& b = MakeButton(B::arm2down, &panel.transform());
    b.OnPointerDown(touch);
    // Hiding the parent brings no pointer release, so the button has to let go of its flag when it
    // is deactivated; otherwise the arm would keep moving.
    panel.SetActive(false);
    EXPECT_FALSE(Flag(B::arm2down));
    EXPECT_FALSE(b.pressing);
    *ButtonsInfo::Flag(B::arm2down) = true;  // whatever was left behind
    panel.SetActive(true);
    EXPECT_FALSE(Flag(B::arm2down));
    EXPECT_FALSE(b.pressing);
}

TEST_F(ButtonsTest, DisablingOnlyTheScriptReleasesToo) {
    ButtonsControll& b = MakeButton(B::baseRight);
    b.OnPointerDown(touch);
    b.SetEnabled(false);
    EXPECT_FALSE(Flag(B::baseRight));
}

TEST_F(ButtonsTest, AValueOutsideTheEightChangesOnlyPressing) {
    // Valid values run from 0 to 7, so these two lie just outside either end.
    for (int value : {-1, 8}) {
        ButtonsControll& b = MakeButton(static_cast<B>(value));
        b.OnPointerDown(touch);
        EXPECT_TRUE(b.pressing);
        EXPECT_TRUE(Raised().empty()) << value;
        b.OnPointerUp(touch);
        EXPECT_FALSE(b.pressing);
    }
}

// The button and the arm meet only through the flag.
TEST_F(ButtonsTest, HeldButtonMovesTheArmUntilThePanelIsHidden) {
    GameObject& panel = world.CreateObject("ArmPanel");
    ButtonsControll& b = MakeButton(B::arm1down, &panel.transform());
    b.OnPointerDown(touch);
    Steps(5);
    // At speed 10 the first arm turns 0.02 x 50 = 1 degree a step, so five steps take it from -20
    // to about -15.
    const float moved = Angle(arm->firstArm);
    EXPECT_GT(moved, -20.0f);
    panel.SetActive(false);
    Steps(5);
    EXPECT_EQ(Angle(arm->firstArm), moved);
    EXPECT_EQ(source->clip.TryGet(), endSound.get()) << "letting go plays the end sound";
}

TEST_F(ButtonsTest, FlagsAreBackToFalseWhenTheAppStarts) {
    for (int i = 0; i < ButtonsInfo::kCount; ++i) *ButtonsInfo::Flag(static_cast<B>(i)) = true;
    // The flags outlive any one world, so a fresh start has to reset them explicitly.
    gw::ResetProcessState();
    EXPECT_TRUE(Raised().empty());
    const gw::ProcessValue* v = gw::FindProcessValue("ButtonsInfo.bucketdownPressing");
    ASSERT_NE(v, nullptr);
    // Writing through the named entry must change the static flag itself and not a copy.
    v->set(true);
    EXPECT_TRUE(ButtonsInfo::bucketdownPressing);
}

}  // namespace
}  // namespace groundworks::test
