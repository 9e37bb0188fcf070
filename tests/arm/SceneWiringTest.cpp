// The arm, its panel, the typewriter and the route markers as a scene file sets them up:
// every field name and kind is checked by the reader, then the arm is worked by input.
#include <set>

#include "Scenes/scripts/ButtonsInfo.h"
#include "Scenes/scripts/Controlls/ButtonsControll.h"
#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/ExcivtorControllar.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyHold.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {
namespace {

class SceneWiringTest : public gw::test::WorldFixture {
protected:
    void Load() {
        gw::PlanResult plan = gw::SceneReader::ReadFile(std::string(GW_TEST_DIR) + "/fixtures/ExcavatorArm.scene.json");
        ASSERT_TRUE(plan.ok()) << plan.error;
        (*plan.value)->Instantiate(world, 1);
    }
    GameObject& Find(const char* path) {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
};

TEST_F(SceneWiringTest, ArmPanelWorksTheArmAndTheTypewriterTypes) {
    Load();
    gw::UiInput& input = gw::UiInput::Of(world);
    input.Press(Find("ArmPanel/Arm1Down"));
    // The press reaches the button after the first frame's physics step: 25 steps held.
    for (int i = 0; i < 26; ++i) world.Tick(0.02);
    Transform& firstArm = Find("Excavator/Body/FirstArm").transform();
    EXPECT_NEAR(firstArm.localEulerAngles().x, -20 + 0.5f * 5 * 10, 1e-3f) << "speed 10, factor 5";
    EXPECT_TRUE(Find("Excavator").GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(Find("Objective").GetComponent<Text>()->text, "Dig") << "typed by now, cursor gone";
    Find("ArmPanel").SetActive(false);
    EXPECT_FALSE(ButtonsInfo::arm1downPressing) << "hiding the panel lets go";
    EXPECT_EQ(ErrorCount(), 0);
}


// The level's own arm buttons: each has a key of its own, shown on it, and holding the
// key holds exactly that button's flag down, as a finger on it does.
class ArmKeysTest : public gw::test::WorldFixture {
protected:
    ArmKeysTest() {
        gw::Assets::SetRoot(GW_SOURCE_DIR);
        LevelSelection::LevelNO = 9;
    }
    ~ArmKeysTest() override { gw::Assets::SetRoot(""); }
};

std::vector<bool> Flags() {
    std::vector<bool> flags;
    for (int b = 0; b < ButtonsInfo::kCount; ++b) flags.push_back(*ButtonsInfo::Flag(static_cast<ButtonType>(b)));
    return flags;
}

TEST_F(ArmKeysTest, EachArmButtonHasAKeyShownOnItThatHoldsItsFlag) {
    gw::Instantiate(gw::Resources::Load("UsedAssets"));
    ASSERT_TRUE(gw::SceneManager::LoadSceneNow(world, "GamePlay").ok);
    Frames(1);
    GameObject& panel = *world.Find("Canvas/ExcivatorController");
    panel.SetActive(true);
    std::set<std::string> keys;
    for (gw::Transform* child : panel.transform().children()) {
        const auto* hold = child->gameObject().GetComponent<gw::KeyHold>();
        const auto* button = child->gameObject().GetComponent<ButtonsControll>();
        ASSERT_TRUE(hold && button) << child->gameObject().name;
        const std::optional<gw::Action> action = gw::Controls::Find(hold->action);
        ASSERT_TRUE(action) << child->gameObject().name << " works no action";
        const std::string key = gw::Controls::KeyLabel(*action);
        keys.insert(key);
        EXPECT_EQ(hold->keyLabel->text, key) << child->gameObject().name << " shows its key";
        std::vector<bool> expected(ButtonsInfo::kCount, false);
        expected[static_cast<size_t>(button->currentBtn)] = true;
        gw::Input::SetKey(key, true);
        Frames(1);
        EXPECT_EQ(Flags(), expected) << key;
        gw::Input::SetKey(key, false);
        Frames(1);
        EXPECT_EQ(Flags(), std::vector<bool>(ButtonsInfo::kCount, false)) << key << " let go";
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Q", "E", "T", "G", "I", "K", "O", "L"})) << "eight keys, none shared";

    // A key already down when the buttons appear is no press.
    panel.SetActive(false);
    gw::Input::SetKey("Q", true);
    panel.SetActive(true);
    Frames(2);
    EXPECT_FALSE(ButtonsInfo::baseLeftPressing);
    gw::Input::SetKey("Q", false);
    Frames(1);

    // A remapped key works the button and shows on it; the old one does nothing.
    ASSERT_TRUE(gw::Controls::Assign(gw::Action::BaseLeft, 0, "Z"));
    Frames(1);
    EXPECT_EQ(world.Find("Canvas/ExcivatorController/BaseLeft/Key")->GetComponent<gw::Text>()->text, "Z");
    gw::Input::SetKey("Q", true);
    Frames(1);
    EXPECT_FALSE(ButtonsInfo::baseLeftPressing) << "Q no longer turns the arm";
    gw::Input::SetKey("Q", false);
    gw::Input::SetKey("Z", true);
    Frames(1);
    EXPECT_TRUE(ButtonsInfo::baseLeftPressing);
}

TEST_F(ArmKeysTest, TravelBarsFillTowardsTheLimitAndTurnRedThere) {
    gw::Instantiate(gw::Resources::Load("UsedAssets"));
    ASSERT_TRUE(gw::SceneManager::LoadSceneNow(world, "GamePlay").ok);
    Frames(1);
    world.Find("Canvas/ExcivatorController")->SetActive(true);
    const auto bar = [&](const char* button) -> gw::Image& {
        return *world.Find(std::string("Canvas/ExcivatorController/") + button + "/Travel")->GetComponent<gw::Image>();
    };
    Frames(1);
    EXPECT_FLOAT_EQ(bar("Arm1Down").fillAmount, 0.0f) << "the boom starts at its upper stop";
    EXPECT_FLOAT_EQ(bar("Arm1Up").fillAmount, 1.0f);
    EXPECT_GT(bar("Arm1Up").color.r, 0.8f);
    EXPECT_LT(bar("Arm1Up").color.g, 0.3f) << "red: it can go no further up";
    EXPECT_EQ(world.Find("Canvas/ExcivatorController/BaseLeft/Travel"), nullptr) << "the body turns freely";

    gw::Input::SetKey("G", true);  // boom down
    Seconds(0.5);
    const float part = bar("Arm1Down").fillAmount;
    EXPECT_GT(part, 0.05f);
    EXPECT_LT(part, 1.0f);
    EXPECT_NEAR(bar("Arm1Up").fillAmount, 1 - part, 1e-4f);
    EXPECT_GT(bar("Arm1Up").color.g, 0.6f) << "off the limit, no longer red";
    Seconds(20);
    gw::Input::SetKey("G", false);
    EXPECT_FLOAT_EQ(bar("Arm1Down").fillAmount, 1.0f);
    EXPECT_LT(bar("Arm1Down").color.g, 0.3f);
}

}  // namespace
}  // namespace groundworks::test
