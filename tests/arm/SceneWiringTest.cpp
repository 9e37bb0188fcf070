// The arm, its panel, the typewriter and the route markers as a scene file sets them up:
// every field name and kind is checked by the reader, then the arm is worked by input.
#include "Scenes/scripts/ButtonsInfo.h"
#include "Scenes/scripts/ExcivtorControllar.h"
#include "platform/scene/SceneReader.h"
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

}  // namespace
}  // namespace groundworks::test
