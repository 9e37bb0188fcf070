// A model file's animations played as clips by the Animator on its root (each
// interpolation, looping, the time-scale-0 freeze, a cross-fade), and a skinned model's
// joints as objects whose moves bend the mesh drawn.
#include <gtest/gtest.h>

#include "platform/packages/Motion.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

class ModelClipsTest : public WorldFixture {
protected:
    void SetUp() override {
        Assets::SetRoot(std::string(GW_TEST_DIR) + "/fixtures");
        const LoadResult r = SceneManager::LoadSceneNow(world, "Clips");
        ASSERT_TRUE(r.ok) << r.error;
        Frames(1);
    }
    GameObject& Object(const char* path) {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    Animator& Clips() { return *Object("Clips").GetComponent<Animator>(); }
    Transform& Slider() { return Object("Clips/Slider").transform(); }
};

TEST_F(ModelClipsTest, TheFilesAnimationsAreClipsByNameAndWhatCannotPlayIsToldOnce) {
    Animator* animator = Object("Clips").GetComponent<Animator>();
    ASSERT_NE(animator, nullptr) << "a model with animations carries an animator on its root";
    for (const char* name : {"Step", "Slide", "Turn", "Ease"}) EXPECT_TRUE(animator->HasClip(name)) << name;
    EXPECT_FALSE(animator->HasClip("Morph")) << "a clip that only moves morph weights has nothing to play";
    EXPECT_FALSE(animator->HasClip("Torn")) << "nor one whose keys do not match";
    EXPECT_FALSE(animator->isPlaying()) << "a model's clips wait to be asked for";
    int told = 0;
    for (const LogLine& l : Log::Captured())
        told += l.text.find("Clips.glb") != std::string::npos && l.text.find("morph target animations") != std::string::npos &&
                l.text.find("animation channels with unreadable keys") != std::string::npos;
    EXPECT_EQ(told, 1) << "what was left out is told once, for both copies";
    EXPECT_EQ(ErrorCount(), 0);
    // A second copy shares the clips of the first.
    EXPECT_EQ(Object("SecondClips").GetComponent<Animator>()->clips.Items()[0].TryGet(),
              animator->clips.Items()[0].TryGet());
}

struct PoseCase {
    const char* clip;
    double seconds;      // game time after the clip began
    const char* object;  // below the model's root
    Vec3 position;       // expected local pose, in the game's axes (glTF's x reversed)
    Vec3 euler;
    Vec3 scale;
};

class ClipPoses : public ModelClipsTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(ClipPoses, AClipPutsItsObjectsWhereItsKeysSayAtThatTime) {
    const PoseCase& c = GetParam();
    Clips().Play(c.clip);
    Seconds(c.seconds);
    const Transform& t = Object((std::string("Clips/") + c.object).c_str()).transform();
    ExpectNear(t.localPosition(), c.position, "position");
    ExpectNear(t.localEulerAngles(), c.euler, "rotation");
    ExpectNear(t.localScale(), c.scale, "scale");
}

INSTANTIATE_TEST_SUITE_P(
    Interpolations, ClipPoses,
    ::testing::Values(
        // Step holds each key until the next: 0, then -1 at 1 s.
        PoseCase{"Step", 0.5, "Slider", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        PoseCase{"Step", 1.5, "Slider", {-1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        // Linear: a quarter of the way along both the move and the growth.
        PoseCase{"Slide", 0.5, "Slider", {-0.5f, 0, 1}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
        // Looping: 2.5 s into a 2 s clip is 0.5 s into its second pass.
        PoseCase{"Slide", 2.5, "Slider", {-0.5f, 0, 1}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
        // A turn of 90 degrees about y in the file, half-way along the sphere; the mirror reverses it.
        PoseCase{"Turn", 0.5, "Pivot", {0, 1, 0}, {0, 315, 0}, {1, 1, 1}},
        // Cubic spline: leaving with a slope of 2, arriving flat (a straight line would be at 0.25 and 0.5).
        PoseCase{"Ease", 0.25, "Slider", {-0.4375f, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        PoseCase{"Ease", 0.5, "Slider", {-0.75f, 0, 0}, {0, 0, 0}, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<PoseCase>& info) {
        return std::string(info.param.clip) + std::to_string(int(info.param.seconds * 100));
    });

TEST_F(ModelClipsTest, AClipStandsStillAtTimeScaleZeroAndGoesOnAfter) {
    Clips().Play("Slide");
    Seconds(0.5);
    world.SetTimeScale(0);
    Seconds(1);
    ExpectNear(Slider().localPosition(), {-0.5f, 0, 1}, "held while game time stands still");
    EXPECT_NEAR(Clips().clipTime(), 0.5, 1e-6);
    world.SetTimeScale(1);
    Seconds(0.5);
    ExpectNear(Slider().localPosition(), {-1, 0, 2}, "on from where it stood");
}

TEST_F(ModelClipsTest, ACrossFadeStartsTheNextClipFromThePoseBeforeIt) {
    Clips().Play("Slide");
    Seconds(1);
    ExpectNear(Slider().localPosition(), {-1, 0, 2}, "half-way along the slide");
    Clips().crossFade = 0.5f;
    Clips().Play("Step");
    Seconds(0.25);
    // Step holds 0; half-way through the fade the slider is half-way back to it.
    ExpectNear(Slider().localPosition(), {-0.5f, 0, 1}, "half-way through the fade");
    Seconds(0.5);
    ExpectNear(Slider().localPosition(), {0, 0, 0}, "the clip's own pose once the fade is over");
}

// The skinned bar: joints Root (its foot) and Tip (1 m up), the model moved to (10, 0, 0).
class SkinTest : public ModelClipsTest {
protected:
    const MeshDraw& BarDraw(const RenderFrame& frame) {
        for (const MeshDraw& d : frame.meshes)
            if (d.object == &Object("Bend/Bar")) return d;
        throw std::runtime_error("the bar is not drawn");
    }
    // Where the renderer puts vertex `i` of the draw: its joints' blend, then the model.
    static Vec3 Skinned(const MeshDraw& d, size_t i) {
        const Mesh& m = *d.mesh;
        glm::mat4 skin(0);
        for (int k = 0; k < 4; ++k) skin += m.weights[i][k] * d.joints[m.joints[i][k]];
        return Vec3(d.model * skin * glm::vec4(m.positions[i], 1));
    }
};

TEST_F(SkinTest, TheJointsAreObjectsOfTheNodesAndTheMeshCarriesItsWeightsAndBindPoses) {
    auto* renderer = Object("Bend/Bar").GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "a skinned mesh gets a skinned renderer";
    const auto& bones = renderer->bones.Items();
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0].TryGet(), &Object("Bend/Root").transform());
    EXPECT_EQ(bones[1].TryGet(), &Object("Bend/Root/Tip").transform());
    const auto mesh = Object("Bend/Bar").GetComponent<MeshFilter>()->mesh.Lock();
    ASSERT_TRUE(mesh && mesh->skinned());
    EXPECT_EQ(mesh->weights.size(), mesh->positions.size());
    ASSERT_EQ(mesh->bindPoses.size(), 2u);
    ExpectNear(Vec3(mesh->bindPoses[1] * glm::vec4(0, 1, 0, 1)), {0, 0, 0}, "the tip's bind pose takes 1 m up to its joint");
}

TEST_F(SkinTest, ATurnedJointBendsItsPartOfTheMeshAndLeavesTheRestInPlace) {
    // The file's clip turns Tip a quarter about z in 1 s: half a second in, an eighth.
    Object("Bend").GetComponent<Animator>()->Play("Bend");
    Seconds(0.5);
    const Transform& tip = Object("Bend/Root/Tip").transform();
    ExpectNear(tip.localEulerAngles(), {0, 0, 315}, "the clip turned the joint (the mirror reverses it)");
    const RenderFrame frame = world.System<RenderSystem>().BuildFrame();
    const MeshDraw& d = BarDraw(frame);
    ASSERT_EQ(d.joints.size(), 2u);
    const Mesh& m = *d.mesh;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        const Vec3 still = p + Vec3(10, 0, 0);
        const Vec3 bent = tip.TransformPoint(p - Vec3(0, 1, 0));
        const Vec3 want = p.y < 0.75f ? still : p.y > 1.25f ? bent : (still + bent) * 0.5f;
        ExpectNear(Skinned(d, i), want, "vertex");
    }
    // The top of the bar now leans out to the side.
    EXPECT_NEAR(std::abs(tip.TransformPoint({0, 1, 0}).x - 10), 0.7071, 1e-3);
    // A rigid mesh is drawn with no joints.
    for (const MeshDraw& other : frame.meshes) {
        if (&other != &d && !other.mesh->skinned()) {
            EXPECT_TRUE(other.joints.empty());
        }
    }
}

}  // namespace
}  // namespace gw::test
