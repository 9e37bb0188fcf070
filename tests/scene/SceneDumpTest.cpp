// The dump of the live scene, as the automation `dump` command prints it.
#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

using OJson = nlohmann::ordered_json;

// Turns a live world into JSON with SceneDump and checks the order, state and field values it
// reports. The tests build the world with LoadSceneNow or the fixture's Load, then read the dump
// by position in its "objects" list, so the expected indices depend on what was loaded and in
// which order.
class SceneDumpTest : public SceneFixture {};

TEST_F(SceneDumpTest, ObjectsInSceneOrderWithStateAndComponents) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First").ok);
    // Load adds these two objects to the running world; the dump still names First as the scene,
    // and they follow its five objects.
    Load(R"({"objects": [
        {"id": "base", "name": "Base", "active": false, "transform": {"position": [0, 5, 0], "rotation": [0, 0, 30]},
         "children": [ {"id": "arm", "name": "Arm", "transform": {"position": [1, 0, 0], "rotation": [10, 0, 0]},
                        "components": [ {"type": "SceneProbe", "enabled": false, "fields": {"label": "arm"}} ]} ]}
    ]})");
    const OJson dump = SceneDump::Json(world);
    EXPECT_EQ(dump["scene"], "First");
    std::vector<std::string> paths;
    for (const OJson& o : dump["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Keeper", "A", "A/A1", "A/Hidden", "Z", "Base",
                                               "Base/Arm"}));

    // Arm is the seventh path in the list above, hence index 6.
    const OJson& arm = dump["objects"][6];
    EXPECT_EQ(arm["name"], "Arm");
    EXPECT_EQ(arm["tag"], "Untagged");
    EXPECT_EQ(arm["activeSelf"], true);
    // Arm's own flag is on, but its parent Base is off.
    EXPECT_EQ(arm["activeInHierarchy"], false);
    EXPECT_EQ(arm["localEulerAngles"], OJson::parse("[10, 0, 0]"));
    const OJson& position = arm["position"];
    // Base stands at (0, 5, 0), turned 30 degrees about z, so Arm's local (1, 0, 0) lands at about
    // (0.866, 5.5).
    EXPECT_NEAR(position[0].get<double>(), std::cos(glm::radians(30.0)), 1e-4);
    EXPECT_NEAR(position[1].get<double>(), 5 + std::sin(glm::radians(30.0)), 1e-4);
    EXPECT_EQ(arm["components"][0]["type"], "SceneProbe");
    EXPECT_EQ(arm["components"][0]["enabled"], false);
    EXPECT_EQ(arm["components"][0]["fields"]["label"], "arm");
}

TEST_F(SceneDumpTest, ADestroyedReferenceReadsAsNull) {
    Load(
        R"({"objects": [ {"id": "k", "components": [ {"type": "SceneKinds", "fields": {"target": "@t"}} ]},
                          {"id": "t"} ]})");
    Destroy(*world.Find("t"));
    // The dump is taken after a full frame, not straight after the Destroy call.
    Frames(1);
    const OJson dump = SceneDump::Json(world);
    EXPECT_TRUE(dump["objects"][0]["components"][0]["fields"]["target"].is_null());
    // An indent of -1 gives the compact form, with no space after the colon, which the searched
    // text relies on.
    EXPECT_NE(SceneDump::Text(world, -1).find("\"path\":\"k\""), std::string::npos);
}

}  // namespace
}  // namespace gw::test
