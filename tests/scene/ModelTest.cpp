// Model files (glTF) placed as prefabs: the node hierarchy as named objects, meshes and
// materials from the file, overrides by node name, and a placeholder for a broken file.
#include <gtest/gtest.h>

#include "platform/packages/Motion.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class ModelTest : public WorldFixture {
protected:
    void SetUp() override {
        Assets::SetRoot(std::string(GW_TEST_DIR) + "/fixtures");
        const LoadResult r = SceneManager::LoadSceneNow(world, "Models");
        ASSERT_TRUE(r.ok) << r.error;
    }
    GameObject& Object(const char* path) {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(ModelTest, TheNodesBecomeObjectsNamedAfterThemWithTheirPosesInTheGamesAxes) {
    // The hierarchy, with the override's name on the hook.
    GameObject& hook = Object("Crane/Mast/Jib/BigHook");
    EXPECT_EQ(hook.transform().parent(), &Object("Crane/Mast/Jib").transform());
    EXPECT_NE(world.Find("SecondCrane/Mast/Jib/Hook"), nullptr) << "the second copy keeps the file's names";
    // glTF's x points the other way: (1, 2, 3) in the file is (-1, 2, 3) here, and a
    // quarter turn about y reverses.
    ExpectNear(Object("Crane").transform().position(), Vec3(10, 0, 0));
    ExpectNear(Object("Crane/Mast").transform().localPosition(), Vec3(-1, 2, 3));
    ExpectNear(Object("Crane/Mast/Jib").transform().localEulerAngles(), Vec3(0, 270, 0));
    ExpectNear(hook.transform().localScale(), Vec3(2, 2, 2));
    // Only nodes with a mesh draw.
    EXPECT_EQ(Object("Crane/Mast/Jib").GetComponent<MeshFilter>(), nullptr);
    EXPECT_NE(hook.GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(ModelTest, MeshesAndMaterialsComeFromTheFileAndAreSharedByEveryCopy) {
    auto* filter = Object("Crane/Mast").GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const auto mesh = filter->mesh.Lock();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parts.size(), 2u) << "two primitives, each with its own material";
    EXPECT_EQ(mesh->indices.size(), 6u);
    ExpectNear(mesh->boundsMin, Vec3(-0.5f, 0, -0.5f));
    ExpectNear(mesh->boundsMax, Vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(world.Find("SecondCrane/Mast")->GetComponent<MeshFilter>()->mesh.Lock(), mesh);
    // Winding stays outward (up for this quad) after the mirror.
    const Vec3 a = mesh->positions[mesh->indices[0]], b = mesh->positions[mesh->indices[1]],
               c = mesh->positions[mesh->indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);

    auto* renderer = Object("Crane/Mast").GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->materialCount(), 2u);
    const auto paint = renderer->DrawnMaterial(0);
    ASSERT_NE(paint, nullptr);
    // The file's linear colour (1, 0.214, 0) is the eye's (1, 0.5, 0).
    EXPECT_NEAR(paint->color.r, 1, 1e-3);
    EXPECT_NEAR(paint->color.g, 0.5, 2e-3);
    EXPECT_NEAR(paint->metallic, 0.25, 1e-6);
    EXPECT_NEAR(paint->roughness, 0.5, 1e-6);
    const auto picture = paint->mainTexture().Lock();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2);
    const auto steel = renderer->DrawnMaterial(1);
    EXPECT_EQ(steel->alphaMode, AlphaMode::Mask);
    EXPECT_NEAR(steel->alphaCutoff, 0.4, 1e-6);
    EXPECT_NEAR(steel->metallic, 1, 1e-6);
    // The file's animation is a clip on the model's root.
    auto* animator = Object("Crane").GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasClip("Swing"));
}

TEST_F(ModelTest, ABrokenFileGivesOneErrorAndAPlaceholderBoxAndTheSceneGoesOn) {
    GameObject& box = Object("Broken");
    auto* filter = box.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh.Lock(), Mesh::Primitive(PrimitiveType::Cube));
    const auto material = box.GetComponent<MeshRenderer>()->DrawnMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->name.find("checker"), std::string::npos);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::ContainsError("Model \"Broken.glb\""));
    EXPECT_TRUE(Log::ContainsError("Broken.glb:"));
    // A second use of the file tells nothing new.
    EXPECT_TRUE(Resources::Load("Broken.glb"));
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(ModelTest, MissingAndOutsideNamesAreRefused) {
    EXPECT_TRUE(Resources::Load("Nowhere.glb")) << "a missing model stands as a placeholder";
    EXPECT_TRUE(Log::ContainsError("Nowhere.glb: no such file"));
    EXPECT_FALSE(Resources::Load("../Scenes/Models.glb"));
    EXPECT_FALSE(Resources::Load("/etc/passwd.gltf"));
}

}  // namespace
}  // namespace gw::test
