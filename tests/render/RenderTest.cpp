/*
 * Checks what a frame contains without looking at pixels: a test builds a small scene, runs
 * frames, and reads the meshes, cameras and overlay draws that the recording backend kept from the
 * last one. A change to the scene shows in that record only after another frame has run, so the
 * order of change, frame and check matters. Textures and primitive meshes are tested without a
 * world, straight from the names that make them. The texture test changes the folder and the log
 * echo for the whole process and sets both again at its end.
 */
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>

#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class RenderTest : public WorldFixture {
protected:
    // Boxes given the same material name start from the same named asset. An object gets a copy of
    // its own through material() or materials(), which is what the offset test relies on.
    MeshRenderer& Box(const std::string& name, const std::string& material) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<MeshFilter>().mesh = Mesh::Find("Cube");
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.sharedMaterials.Add(Material::Find(material));
        return r;
    }
    // The pointer is used unchecked, so the fixture's render system must be running with a
    // recording backend.
    RecordingBackend& recorder() { return *world.System<RenderSystem>().recorder(); }
};

TEST_F(RenderTest, TextureOffsetsArePerSlotAndPerObject) {
    MeshRenderer& road = Box("Road", "stripes:#333333:#888888");
    MeshRenderer& other = Box("OtherRoad", "stripes:#333333:#888888");
    // Set through materials()[0] and read back through material(): both must reach the same copy,
    // or the offset would be lost.
    road.materials()[0]->SetTextureOffset("_MainTex", {-0.5f, 0});
    road.material().SetTextureOffset("_DetailTex", {0.25f, 0.75f});
    EXPECT_EQ(road.material().mainTextureOffset(), Vec2(-0.5f, 0));
    EXPECT_EQ(road.material().GetTextureOffset("_DetailTex"), Vec2(0.25f, 0.75f));
    EXPECT_EQ(road.material().GetTextureOffset("_BumpMap"), Vec2(0, 0)) << "a slot never offset";
    EXPECT_EQ(other.material().mainTextureOffset(), Vec2(0, 0)) << "the other object keeps its own";
    EXPECT_EQ(Material::Find("stripes:#333333:#888888")->mainTextureOffset(), Vec2(0, 0)) << "the asset is untouched";
    // Copying the material does not copy its picture: both sides must be the very same texture
    // object.
    EXPECT_EQ(road.material().mainTexture().TryGet(), Texture::Find("stripes:#333333:#888888").get());

    Frames(1);
    const auto& meshes = recorder().lastFrame().meshes;
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].materials[0]->mainTextureOffset(), Vec2(-0.5f, 0)) << "the object's copy is what draws";
}

TEST_F(RenderTest, ObjectWithoutMaterialsFailsAsAScriptFault) {
    GameObject& o = world.CreateObject("Bare");
    // The list of materials is left empty, so asking for the first one must throw instead of
    // handing back a null material.
    Renderer& r = o.AddComponent<MeshRenderer>();
    EXPECT_THROW(r.material(), IndexOutOfRange);
}

// Draws two squares at the right-hand edge, as the overlay script does.
class Overlay : public Script {
    GW_TYPE(Overlay)
public:
    List<Ref<Texture>> textures;
    Ref<Material> material;
    void OnGUI() override {
        // On a screen 1920 wide x is 1620, and 1620 + 300 ends exactly at the right edge.
        const float x = float(Screen::width() - 300);
        Graphics::DrawTexture(Rect(x, -2, 300, 300), textures[0], material);
        Graphics::DrawTexture(Rect(x, 302, 300, 300), textures[1], material);
    }
};
GW_REGISTER(Overlay) {}

TEST_F(RenderTest, ImmediateDrawsAreRecordedEachFrame) {
    Screen::SetResolution(1920, 1080);
    Overlay& overlay = world.CreateObject("Overlay").AddComponent<Overlay>();
    overlay.textures.Add(Texture::Find("solid:red"));
    overlay.textures.Add(Texture::Find("checker:white:black"));
    overlay.material = Material::Find("Default");
    // Two frames on purpose: draws that were not cleared in between would add up to four.
    Frames(2);
    const auto& draws = recorder().lastFrame().overlay;
    ASSERT_EQ(draws.size(), 2u) << "one frame's draws, not both frames'";
    EXPECT_EQ(draws[0].rect, Rect(1620, -2, 300, 300));
    EXPECT_EQ(draws[1].rect, Rect(1620, 302, 300, 300));
    EXPECT_EQ(draws[0].textureName(), "solid:red");
    EXPECT_EQ(draws[1].textureName(), "checker:white:black");
    EXPECT_EQ(draws[1].materialName(), "Default");

    overlay.textures.Items().pop_back();  // too few textures: the call fails, the game goes on
    Frames(1);
    EXPECT_EQ(recorder().lastFrame().overlay.size(), 1u) << "the first square was drawn before the fault";
    EXPECT_TRUE(Log::ContainsError("IndexOutOfRange"));
}

TEST_F(RenderTest, DisabledCamerasAndRenderersDrawNothing) {
    GameObject& cam = world.CreateObject("MainCamera");
    cam.tag = "MainCamera";
    Camera& main = cam.AddComponent<Camera>();
    GameObject& other = world.CreateObject("LifterCamera");
    other.AddComponent<Camera>().depth = 5;
    MeshRenderer& box = Box("Box", "solid:orange");
    EXPECT_EQ(Camera::main(), &main) << "the tag wins over depth";
    // Here only the components are switched off and their objects stay active, so the component's
    // own flag has to be honoured.
    main.SetEnabled(false);
    box.SetEnabled(false);
    Frames(1);
    const RenderFrame& f = recorder().lastFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].object, "LifterCamera");
    EXPECT_TRUE(f.meshes.empty());
    // With the tagged camera off, the choice falls to the one that is still enabled.
    EXPECT_EQ(Camera::main(), other.GetComponent<Camera>());
}

TEST_F(RenderTest, DrawsFollowSceneOrderWhateverOrderRenderersComeOnIn) {
    GameObject& level = world.CreateObject("Level");
    MeshRenderer& a = Box("A", "Default");
    MeshRenderer& b = Box("B", "Default");
    // Level was made before A, yet B is expected after A below: the order checked is that in which
    // the objects were made, not a walk down the hierarchy.
    b.transform().SetParent(&level.transform());
    MeshRenderer& c = Box("C", "Default");
    GameObject& twoRenderers = world.CreateObject("Two");
    twoRenderers.AddComponent<MeshFilter>().mesh = Mesh::Find("Cube");
    MeshRenderer& firstOfTwo = twoRenderers.AddComponent<MeshRenderer>();
    twoRenderers.AddComponent<MeshRenderer>();
    // It has a renderer but no mesh to draw, so its name must not turn up in any of the lists
    // below.
    world.CreateObject("NoFilter").AddComponent<MeshRenderer>();
    // Each call runs a frame, so calling it twice in a row can give different lists, as it does
    // after the Destroy below.
    auto drawn = [&] {
        Frames(1);
        std::vector<std::string> names;
        for (const MeshDraw& d : recorder().lastFrame().meshes) names.push_back(d.object ? d.object->name : "gone");
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawn(), (Names{"A", "B", "C", "Two"})) << "one draw per object, from its first renderer";
    // A goes off by its own component and B through its inactive parent, so both ways out of the
    // draw list, and back in, are covered.
    a.SetEnabled(false);
    level.SetActive(false);
    EXPECT_EQ(drawn(), (Names{"C", "Two"}));
    level.SetActive(true);
    a.SetEnabled(true);
    EXPECT_EQ(drawn(), (Names{"A", "B", "C", "Two"})) << "back in scene order, not in the order they came back";
    firstOfTwo.SetEnabled(false);
    EXPECT_EQ(drawn(), (Names{"A", "B", "C"})) << "the object's first renderer is the one that draws";
    Destroy(c.gameObject());
    EXPECT_EQ(drawn(), (Names{"A", "B", "gone"})) << "drawn that frame, then gone at its end";
    EXPECT_EQ(drawn(), (Names{"A", "B"}));
    GameObject& late = world.CreateObject("Late");
    late.AddComponent<MeshRenderer>();
    EXPECT_EQ(drawn(), (Names{"A", "B"}));
    late.AddComponent<MeshFilter>().mesh = Mesh::Find("Sphere");
    EXPECT_EQ(drawn(), (Names{"A", "B", "Late"})) << "a mesh filter added after the renderer";

    level.transform().SetPosition({0, 0, 7});
    Frames(1);
    EXPECT_EQ(recorder().lastFrame().meshes[1].model, b.gameObject().GetComponent<MeshFilter>()->ModelMatrix());
    // Column 3 of the matrix is the translation. B was never moved itself, so all of the 7 comes
    // from Level.
    EXPECT_EQ(Vec3(recorder().lastFrame().meshes[1].model[3]), Vec3(0, 0, 7)) << "moved with its parent";
}

TEST_F(RenderTest, CamerasComeAndGoWithTheirObjects) {
    GameObject& rig = world.CreateObject("Rig");
    Camera& chase = world.CreateObject("Chase", &rig.transform()).AddComponent<Camera>();
    Camera& top = world.CreateObject("Top").AddComponent<Camera>();
    // Cameras are listed by rising depth. Chase keeps its default, which lies between the -1 set
    // here and the 3 set later, so Top moves from first to last.
    top.depth = -1;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&top, &chase}));
    EXPECT_EQ(Camera::main(), &chase) << "highest depth without a tag";
    rig.SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&top}));
    rig.SetActive(true);
    top.depth = 3;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&chase, &top})) << "depth read afresh";
    Destroy(top.gameObject());
    // A destroyed object can still be in the frame that is running, so the record is clean of it
    // only after a second one.
    Frames(2);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&chase}));
    ASSERT_EQ(recorder().lastFrame().cameras.size(), 1u);
    EXPECT_EQ(recorder().lastFrame().cameras[0].object, "Rig/Chase");
}

TEST_F(RenderTest, WithFramesSwitchedOffNothingIsBuiltButAFrameCanStillBeAskedFor) {
    Box("Box", "Default");
    RenderSystem& render = world.System<RenderSystem>();
    Frames(2);
    EXPECT_EQ(recorder().framesRendered(), 2);
    // Only the building stops: the three frames below still run the world, but the backend's count
    // stays at 2.
    render.SetBuildsFrames(false);
    Frames(3);
    EXPECT_EQ(recorder().framesRendered(), 2);
    // Queued from outside any script's OnGUI. No frame is being built that would take it, so it is
    // still waiting when BuildFrame is called.
    Graphics::DrawTexture(Rect(0, 0, 8, 8), Texture::Find("solid:red"));
    const RenderFrame asked = render.BuildFrame();
    EXPECT_EQ(asked.meshes.size(), 1u);
    EXPECT_EQ(asked.overlay.size(), 1u);
    EXPECT_EQ(render.BuildFrame().overlay.size(), 1u) << "asking leaves the draws queued";
}

TEST(TextureTest, NamesMakePicturesAndFileNamesStayInTheFolder) {
    Log::SetEcho(false);
    auto red = Texture::Find("solid:#ff0000");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetPixel(3, 3), Color(1, 0, 0, 1));
    auto grad = Texture::Find("gradient:white:black");
    ASSERT_NE(grad, nullptr);
    // Row 0 is the top of the picture: white there has more red than black in the last row.
    EXPECT_GT(grad->GetPixel(0, 0).r, grad->GetPixel(0, grad->height - 1).r) << "top colour first";
    auto checker = Texture::Find("checker:white:black:2");
    EXPECT_NE(checker->GetPixel(0, 0), checker->GetPixel(checker->width - 1, 0));
    // Each name is wrong in its own way: four hex digits, an unknown colour, one colour too few, a
    // count of zero, an unknown pattern.
    for (const char* bad : {"solid:#ff00", "solid:mauve", "checker:white", "stripes:red:blue:0", "plasma:red"})
        EXPECT_EQ(Texture::Find(bad), nullptr) << bad;

    const auto dir = std::filesystem::temp_directory_path() / "gw-texture-test";
    std::filesystem::create_directories(dir);
    const unsigned char pixels[] = {0, 255, 0, 255, 0, 0, 255, 128};  // green, then half-clear blue
    // Two pixels by one with four channels, so a row is 2 * 4 = 8 bytes long.
    ASSERT_TRUE(stbi_write_png((dir / "flag.png").c_str(), 2, 1, 4, pixels, 8));
    Texture::SetFolder(dir.string());
    auto flag = Texture::Find("flag.png");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->width, 2);
    // Alpha 128 reads as about 0.502 while blue stays at 1, so colour is not multiplied by alpha
    // on loading.
    EXPECT_EQ(flag->GetPixel(1, 0), Color(0, 0, 1, 128 / 255.0f));
    // The path leads to the file that has just loaded, so a null here means the name was refused,
    // not that the file is missing.
    EXPECT_EQ(Texture::Find("../gw-texture-test/flag.png"), nullptr);
    EXPECT_EQ(Texture::Find("/etc/flag.png"), nullptr);
    EXPECT_TRUE(Log::ContainsError("not a file name inside the texture folder"));
    EXPECT_EQ(Texture::Find("missing.png"), nullptr);
    const auto away = std::filesystem::temp_directory_path() / "gw-texture-away.png";
    // A real picture is put there, so the link would load if it were followed. Overwriting allows
    // for a copy left by an earlier run, which would otherwise make copy_file throw.
    std::filesystem::copy_file(dir / "flag.png", away, std::filesystem::copy_options::overwrite_existing);
    // The link's own name is a plain file name inside the folder, so only looking at where it
    // leads can reject it.
    std::filesystem::create_symlink(away, dir / "away.png");
    EXPECT_EQ(Texture::Find("away.png"), nullptr) << "a link out of the folder is not followed";
    EXPECT_TRUE(Log::ContainsError("away.png] leads outside"));
    std::filesystem::remove(away);
    std::filesystem::remove_all(dir);
    Texture::SetFolder("");  // back to the game's texture folder
    Log::SetEcho(true);
}

TEST(MeshTest, PrimitivesSpanTheirDocumentedSizeAndFaceOutwards) {
    struct Case {
        const char* name;
        Vec3 extent;
    };
    const Case cases[] = {{"Cube", {1, 1, 1}},  {"Sphere", {1, 1, 1}}, {"Cylinder", {1, 2, 1}},
                          {"Capsule", {1, 2, 1}}, {"Plane", {1, 0, 1}},  {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::Find(c.name);
        ASSERT_NE(m, nullptr);
        const Vec3 extent = m->boundsMax - m->boundsMin;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(extent[i], c.extent[i], 1e-4f);
        // The sum of the two corners is twice the centre, so it is zero only for a mesh centred on
        // the origin.
        EXPECT_NEAR(glm::length(m->boundsMax + m->boundsMin), 0, 1e-4f) << "centred";
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_GT(m->indices.size(), 0u);
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                       cc = m->positions[m->indices[i + 2]];
            const Vec3 centre = (a + b + cc) / 3.0f;
            // The order of the corners decides which way this points. A triangle without area
            // gives a zero vector and fails the strict test below too.
            const Vec3 face = glm::cross(b - a, cc - a);
            // Closed shapes: outward means away from the middle; flat ones face their normal.
            const Vec3 out = (c.extent.x * c.extent.y * c.extent.z > 0) ? centre : m->normals[m->indices[i]];
            ASSERT_GT(glm::dot(face, out), 0) << "triangle " << i / 3;
        }
    }
    // Pointers are compared: the second name must give the same mesh, not an equal copy.
    EXPECT_EQ(Mesh::Find("Box"), Mesh::Find("Cube"));
    EXPECT_EQ(Mesh::Find("Torus"), nullptr);
}

}  // namespace
}  // namespace gw::test
