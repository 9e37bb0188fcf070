// Where the game's data is found, which names may reach the file system, and the
// build setting that names the first scene.
#include <filesystem>
#include <fstream>

#include "tests/scene/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace gw::test {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a "src" and an "inst" tree, removed afterwards.
class AssetsTest : public SceneFixture {
  protected:
    // create_directories makes missing parents and accepts a folder that is already there, so one
    // call builds a nested path and tests may call it in any order.
    std::string Make(const std::string& relative) const {
        fs::create_directories(dir + "/" + relative);
        return dir + "/" + relative;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it. Truncating lets a test rewrite the same file. Opening a stream makes no
    // folders: call Make for the parent first, or nothing is written.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir + "/" + relative, std::ios::binary | std::ios::trunc) << text;
    }
    // Must stay above `dir`, which binds to its path: members are initialised in the order they
    // are declared.
    TempDir scratch;
    const std::string& dir = scratch.path;
};

TEST_F(AssetsTest, TheDataFolderIsTheOverrideThenTheSourceTreeThenTheInstall) {
    // `bare` exists but holds no Scenes folder, which separates "no such folder" from "has no
    // Scenes/ folder".
    const std::string src = Make("src/Scenes"), inst = Make("inst/Scenes"), bare = Make("bare");
    const std::string srcRoot = dir + "/src", instRoot = dir + "/inst";
    struct Case {
        std::optional<std::string> override;
        std::string source, install, root, error;
    };
    // A source folder that is gone falls through to the install, but a bad override is an error
    // even though both other folders would do. In the last row the source is gone and the install
    // has no Scenes, so the search ends with the hint about --assets.
    const Case cases[] = {
        {std::nullopt, srcRoot, instRoot, srcRoot, ""},
        {std::nullopt, dir + "/gone", instRoot, instRoot, ""},
        {std::nullopt, "", instRoot, instRoot, ""},
        {instRoot, srcRoot, instRoot, instRoot, ""},
        {dir + "/nowhere", srcRoot, instRoot, "", "no such folder"},
        {bare, srcRoot, instRoot, "", "has no Scenes/ folder"},
        {std::nullopt, dir + "/gone", bare, "", "pass --assets DIR"},
    };
    for (const Case& c : cases) {
        const Loaded<std::string> found = FindAssetRoot(c.override, c.source, c.install);
        if (c.error.empty()) {
            // On failure the error stands in for the path, in angle brackets, so the mismatch
            // prints the reason instead of reading an empty optional.
            EXPECT_EQ(found.value.value_or("<" + found.error + ">"), c.root);
        } else {
            // The streamed message is evaluated only when the check fails, that is, when ok()
            // reported a value to print.
            EXPECT_FALSE(found.ok()) << *found.value;
            EXPECT_NE(found.error.find(c.error), std::string::npos) << found.error;
        }
    }
}

TEST_F(AssetsTest, OnlyPlainNamesReachTheFileSystem) {
    for (const char* good : {"GamePlay", "Main Menu", "Props/Truck", "level-1.v2"})
        EXPECT_TRUE(IsSafeAssetName(good)) << good;
    // Dots are judged by position: "level-1.v2" above passes, while ".hidden" and ".." segments
    // fail.
    for (const char* bad : {"", "..", "../Scenes/GamePlay", "/etc/passwd", "a//b", "a/", ".hidden",
                            "a/../b", "a\\b", "a\nb"})
        EXPECT_FALSE(IsSafeAssetName(bad)) << bad;
}

TEST_F(AssetsTest, TheFirstSceneComesFromTheBuildSetting) {
    // The folder exists but build.json is not written yet, so the first check meets the missing
    // file itself.
    Make("Scenes");
    Assets::SetRoot(dir);
    EXPECT_NE(SceneManager::FirstSceneName().error.find("build.json: no such file"),
              std::string::npos);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"firstScene": "Intro"})", ""},
        {R"({"firstScene": 3})", "\"firstScene\" must name"},
        {R"({"firstScene": "../x"})", "not a scene name"},
        {R"({"firstScene": "Intro", "scenes": []})", "unknown key \"scenes\""},
        {"{\"firstScene\":\n  Intro}", "build.json: line 2, column"},
        {R"({"firstScene": "Intro", "startupResource": "UsedAssets"})", ""},
        {R"({"firstScene": "Intro", "startupResource": "../../etc/x"})", "\"startupResource\" must name a prefab"},
        {R"({"firstScene": "Intro", "startupResource": 1})", "\"startupResource\" must name a prefab"},
    };
    for (auto [text, error] : cases) {
        // Each case overwrites the same file under an unchanged root, so the test also relies on
        // the settings being read afresh at each call.
        Write("Scenes/build.json", text);
        const Loaded<std::string> first = SceneManager::FirstSceneName();
        if (*error == '\0')
            EXPECT_EQ(first.value.value_or(first.error), "Intro");
        else
            EXPECT_NE(first.error.find(error), std::string::npos) << first.error;
    }
}

TEST_F(AssetsTest, TheStartupResourceIsABuildSettingAndMayBeLeftOut) {
    Make("Scenes");
    Assets::SetRoot(dir);
    Write("Scenes/build.json", R"({"firstScene": "Intro"})");
    EXPECT_EQ(SceneManager::ReadBuildSettings().value->startupResource, "");
    Write("Scenes/build.json", R"({"firstScene": "Intro", "startupResource": "UsedAssets"})");
    EXPECT_EQ(SceneManager::ReadBuildSettings().value->startupResource, "UsedAssets");
}

TEST_F(AssetsTest, FilesAreReadOnlyFromInsideTheDataFolderAfterLinksAreFollowed) {
    // The same minimal content serves scenes and prefabs, so a refusal comes from where the file
    // lies, not from what it holds.
    const std::string plain = R"({"objects": [ {"id": "a"} ]})";
    Make("game/Scenes/Inner");
    Make("game/Resources");
    Make("outside/Props");
    Write("outside/Away.scene.json", plain);
    Write("outside/Props/Box.prefab.json", plain);
    Write("game/Scenes/Inner/Here.scene.json", plain);
    fs::create_symlink(dir + "/outside/Away.scene.json", dir + "/game/Scenes/Away.scene.json");
    fs::create_symlink(dir + "/outside", dir + "/game/Scenes/Far");
    fs::create_symlink(dir + "/outside/Props", dir + "/game/Resources/Props");
    // A relative link target is resolved from the link's own folder, here game/Scenes, so this one
    // stays inside the root.
    fs::create_symlink("Inner/Here.scene.json", dir + "/game/Scenes/Near.scene.json");
    fs::create_directories(dir + "/game/Scenes/Folder.scene.json");
    Assets::SetRoot(dir + "/game");
    const std::pair<const char*, const char*> scenes[] = {
        {"Away", "leads outside"},           // a linked file
        {"Far/Away", "leads outside"},       // a linked folder
        {"Folder", "Folder.scene.json: is a folder, not a file"},
        {"Missing", "Missing.scene.json: no such file"},
        {"Near", ""},                        // a link that stays inside is fine
        {"Inner/Here", ""},
    };
    for (auto [name, error] : scenes) {
        const LoadResult r = SceneManager::LoadSceneNow(world, name);
        if (*error == '\0')
            EXPECT_TRUE(r.ok) << name << ": " << r.error;
        else
            EXPECT_NE(r.error.find(error), std::string::npos) << name << ": " << r.error;
    }
    // Here the link is the Props folder under Resources, so prefabs are held to the same rule as
    // scenes.
    const auto prefab = Resources::Find("Props/Box");
    EXPECT_NE(prefab.error.find("leads outside"), std::string::npos) << prefab.error;
}

TEST_F(AssetsTest, ANewDataFolderForgetsLoadedPrefabs) {
    // The prefab has to load before the switch; otherwise the final check would pass without
    // showing that anything was forgotten.
    ASSERT_TRUE(Resources::Load("Crate"));
    Make("Resources");
    Assets::SetRoot(dir);
    EXPECT_FALSE(Resources::Load("Crate")) << "the prefab was cached from the old folder";
}

}  // namespace
}  // namespace gw::test
