// Material files, and the game's own: every one under Resources/Materials/ loads, with
// textures that exist.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/Render.h"
#include "platform/scene/Assets.h"

namespace gw::test {
namespace {

// One good text is read in full first; after it, each bad text must give a null result and an
// error that names its mistake.
TEST(MaterialFileTest, ReadsColourShaderAndTexturesPerSlotAndNamesWhatIsWrong) {
    std::string error;
    auto m = ParseMaterial(R"({"color": [1, 0.5, 0.25], "shader": "Ground",
        "textures": {"_MainTex": {"texture": "checker:white:black", "scale": [25, 25], "offset": [0.5, 0]},
                     "_BumpMap": {"texture": "solid:#8080ff"}}})",
                           error);
    ASSERT_NE(m, nullptr) << error;
    // Three numbers make an opaque colour: the fourth, alpha, is filled in as 1.
    EXPECT_EQ(m->color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(m->shader, "Ground");
    EXPECT_EQ(m->mainTexture().TryGet(), Texture::Find("checker:white:black").get());
    EXPECT_EQ(m->GetTextureScale(Material::kMainTex), Vec2(25, 25));
    EXPECT_EQ(m->mainTextureOffset(), Vec2(0.5f, 0));
    // This slot gives only a texture, so its scale falls back to one repeat each way.
    EXPECT_EQ(m->GetTextureScale("_BumpMap"), Vec2(1, 1));

    struct Case {
        const char* text;
        const char* error;
    };
    const Case bad[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"colour": "red"})", "unknown key \"colour\""},
        {R"({"color": "mauve"})", "\"color\" must be"},
        {R"({"textures": {"_MainTex": {"scale": [1, 1]}}})", "slot \"_MainTex\": needs a \"texture\""},
        {R"({"textures": {"_MainTex": {"texture": "plasma:red"}}})", "no texture \"plasma:red\""},
        {R"({"textures": {"_MainTex": {"texture": "solid:red", "scale": 4}}})", "\"scale\" must be two numbers"},
        {R"({"textures": {"_MainTex": {"texture": "solid:red", "tiling": [4, 4]}}})", "unknown key \"tiling\""},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        // The string is shared by all cases, so a message left from the case before could
        // otherwise satisfy the search below.
        error.clear();
        EXPECT_EQ(ParseMaterial(c.text, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(MaterialFileTest, TheGamesMaterialsLoadAndStayInsideTheirFolder) {
    Assets::SetRoot(GW_SOURCE_DIR);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GW_SOURCE_DIR) + "/Resources/Materials")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsMaterialFileName(name));
        auto m = Material::Find(name);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->mainTexture()) << "every site material has a picture";
        ++count;
    }
    // An empty folder would run the loop zero times and check nothing, so the count has to be
    // tested as well.
    EXPECT_GE(count, 3);
    // The next two lookups fail on purpose. Echo off only keeps them from the output: the log
    // still records them for ContainsError.
    Log::SetEcho(false);
    // This path leads back into the material folder itself, so it is refused for its form, not for
    // where it ends up.
    EXPECT_EQ(Material::Find("../Materials/Ground.material.json"), nullptr);
    EXPECT_TRUE(Log::ContainsError("not a file name inside the material folder"));
    EXPECT_EQ(Material::Find("Nowhere.material.json"), nullptr);
    EXPECT_TRUE(Log::ContainsError("Nowhere.material.json cannot be opened"));
    Log::SetEcho(true);
    Assets::SetRoot("");
}

}  // namespace
}  // namespace gw::test
