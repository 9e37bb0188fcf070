// ButtonManager on small scenes: the highlight follows the last click, and a faulty
// pair of lists is reported but still moves the highlight.
#include <vector>

#include "Scenes/menu-ui/ButtonManager.h"
#include "platform/scene/SceneReader.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

// Builds small scenes as JSON text, each with three buttons, a chosen number of highlight objects
// and one ButtonManager, and checks which highlights are active after start and after clicks. A
// row of this struct sets the number of highlights and the expected flags. Build parses the text
// and puts the scene into the fixture's world, Lit reads the flags back, and Click presses a
// button and runs the frame it lands in. The last test opens the real MainMenu scene instead.
struct ListsCase {
    const char* name;
    int selectors;
    bool valid;
    std::vector<bool> afterClick1;
    std::vector<bool> afterClick2;
};

class ButtonManagerTest : public MenusFixture, public ::testing::WithParamInterface<ListsCase> {
protected:
    // Three buttons and `selectors` highlights, all lit as the scene opens.
    void Build(int selectors, bool withSelectors = true) {
        std::string objects, buttons, lights;
        for (int i = 0; i < 3; ++i) {
            // The manager comes first in the objects array, so even button 0 starts with a comma;
            // the reference lists below need one from their second entry on.
            objects += R"(, { "id": "b)" + std::to_string(i) + R"(", "name": "B)" + std::to_string(i) +
                       R"(", "components": [ { "type": "Button" } ] })";
            buttons += std::string(i ? ", " : "") + "\"@b" + std::to_string(i) + ":Button\"";
        }
        for (int i = 0; i < selectors; ++i) {
            objects += R"(, { "id": "s)" + std::to_string(i) + R"(", "name": "S)" + std::to_string(i) + R"(" })";
            lights += std::string(i ? ", " : "") + "\"@s" + std::to_string(i) + "\"";
        }
        // Without selectors the field is left out altogether, but the S objects are still in the
        // scene, so a test can see that they stay untouched.
        const std::string fields = "\"buttons\": [" + buttons + "]" +
                                   (withSelectors ? ", \"selectors\": [" + lights + "]" : std::string());
        const std::string scene = R"({ "objects": [ { "id": "m", "name": "Manager", "components": [
            { "type": "ButtonManager", "fields": { )" + fields + " } } ] }" + objects + " ] }";
        PlanResult plan = SceneReader::Parse(scene, "buttons.scene.json");
        // ASSERT_TRUE returns from the function it stands in, so Build must stay void.
        ASSERT_TRUE(plan.ok()) << plan.error;
        (*plan.value)->Instantiate(world, 1);
        Frames(1);
    }
    std::vector<bool> Lit(int selectors) const {
        std::vector<bool> lit;
        for (int i = 0; i < selectors; ++i) lit.push_back(At("S" + std::to_string(i)).activeSelf());
        return lit;
    }
};

TEST_P(ButtonManagerTest, HighlightFollowsTheLastClick) {
    const ListsCase& c = GetParam();
    Build(c.selectors);
    EXPECT_EQ(Lit(c.selectors), std::vector<bool>(c.selectors, false)) << "none lit after start";
    EXPECT_EQ(Log::ContainsError(ButtonManager::kInvalidListsError), !c.valid);
    EXPECT_EQ(Get<ButtonManager>("Manager").enabled(), c.valid);
    // With two highlights, B1 lights S1. B2 has no partner, so S1 goes dark and nothing is lit,
    // though the component is disabled.
    Click("B1");
    EXPECT_EQ(Lit(c.selectors), c.afterClick1);
    Click("B2");
    EXPECT_EQ(Lit(c.selectors), c.afterClick2);
}

INSTANTIATE_TEST_SUITE_P(Lists, ButtonManagerTest,
                         ::testing::Values(ListsCase{"ThreeAndThree", 3, true, {false, true, false}, {false, false, true}},
                                           ListsCase{"ThreeAndTwo", 2, false, {false, true}, {false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonManagerTest, MissingListSetsNothingUp) {
    // This case and the next share the parameterised fixture but carry no row, so they must not
    // call GetParam.
    Build(2, /*withSelectors=*/false);
    EXPECT_TRUE(Log::ContainsError(ButtonManager::kInvalidListsError));
    EXPECT_EQ(Lit(2), std::vector<bool>({true, true})) << "highlights left as the scene has them";
    Click("B1");
    EXPECT_EQ(Lit(2), std::vector<bool>({true, true})) << "no button was wired";
}

TEST_F(ButtonManagerTest, DelayedReturnShowsTheOverlayForThreeSeconds) {
    StartIn("MainMenu");
    GameSeconds(6.1);
    Click("Canvas/Menu/ProfileButton");
    GameSeconds(2.1);
    // The scene's name is MainMenu before and after the return, so the id is what shows that it
    // was loaded again.
    const int menu = SceneManager::GetActiveSceneId(world);
    Click("Canvas/Profile/DoneButton");
    EXPECT_TRUE(Active("Canvas/Profile/AdLoading"));
    // 2.9 s and then 0.2 s more put the checks on either side of the three-second wait.
    GameSeconds(2.9);
    EXPECT_EQ(SceneManager::GetActiveSceneId(world), menu);
    GameSeconds(0.2);
    EXPECT_EQ(SceneManager::GetActiveSceneId(world), menu + 1);
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace groundworks::test
