// Ground markers: a ring with a beacon that breathe, an arrow that bobs where it points,
// all made on the marked object, on the game clock.
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class GroundMarkerTest : public WorldFixture {
protected:
    GroundMarker& Marker(const char* name, MarkerShape shape) {
        GameObject& o = world.CreateObject(name);
        o.SetActive(false);  // fields first, as a scene sets them
        GroundMarker& m = o.AddComponent<GroundMarker>();
        m.shape = shape;
        m.radius = 2;
        o.SetActive(true);
        return m;
    }
};

TEST_F(GroundMarkerTest, ARingWithABeaconBreathesOnTheGameClock) {
    Marker("Target", MarkerShape::Ring);
    GameObject* ring = world.Find("Target/Ring");
    GameObject* beacon = world.Find("Target/Beacon");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(beacon, nullptr);
    auto* filter = ring->GetComponent<MeshFilter>();
    EXPECT_EQ(filter->mesh.Lock(), GroundMarker::RingMesh());
    EXPECT_EQ(ring->GetComponent<MeshRenderer>()->castShadows, false);
    const float start = filter->size.x;
    Seconds(0.3);  // a quarter of the 1.2 s breath: at its widest
    EXPECT_GT(filter->size.x, start + 0.2f);
    const float widest = filter->size.x;
    Time::SetTimeScale(0);
    Seconds(0.5);
    EXPECT_EQ(filter->size.x, widest) << "stopped with the game";
    Time::SetTimeScale(1);
    // It draws: the ring and the beacon are in the frame.
    EXPECT_EQ(world.System<RenderSystem>().BuildFrame().meshes.size(), 2u);
}

TEST_F(GroundMarkerTest, ABeaconFadesOutAsTheCameraComesCloseAndBackAsItLeaves) {
    GroundMarker& marker = Marker("Target", MarkerShape::Ring);
    marker.transform().SetPosition(Vec3(20, 0, 20));
    GameObject& eye = world.CreateObject("Eye");
    eye.AddComponent<Camera>();
    auto* beacon = world.Find("Target/Beacon")->GetComponent<MeshRenderer>();
    const auto meshes = [&] { return world.System<RenderSystem>().BuildFrame().meshes.size(); };
    struct Case {
        Vec3 eye;  // from the marker
        float low, high;
        size_t drawn;  // ring and beacon, or the ring alone
    };
    const Case cases[] = {
        {{0, 2, 12}, 1, 1, 2},         // well away: all of it
        {{3, 1.7f, -3}, 0.3f, 0.7f, 2},  // 4.2 m across the ground: fading
        {{0, 8, 1}, 0, 0, 1},          // above it, 1 m off its pole: gone, whatever the height
        {{0, 1.7f, 0}, 0, 0, 1},       // inside it
        {{-7, 1.7f, 0}, 1, 1, 2},      // walked away: back
    };
    for (const Case& c : cases) {
        eye.transform().SetPosition(Vec3(20, 0, 20) + c.eye);
        Seconds(0.1);
        const float seen = marker.BeaconVisibility();
        EXPECT_GE(seen, c.low) << c.eye.x << "," << c.eye.z;
        EXPECT_LE(seen, c.high) << c.eye.x << "," << c.eye.z;
        EXPECT_EQ(beacon->enabled(), seen > 0);
        EXPECT_EQ(meshes(), c.drawn) << c.eye.x << "," << c.eye.z;
    }
}

TEST_F(GroundMarkerTest, APostThatFadesNearTheCameraKeepsItsOwnAlphaAway) {
    GameObject& post = world.CreateObject("Post");
    post.transform().SetPosition(Vec3(0, 1.2f, 0));
    auto& filter = post.AddComponent<MeshFilter>();
    filter.mesh = Ref<Mesh>(Mesh::Find("Cylinder"));
    filter.color = Color(1, 0.5f, 0.1f, 0.8f);
    auto& renderer = post.AddComponent<MeshRenderer>();
    post.AddComponent<FadeNearCamera>();
    GameObject& eye = world.CreateObject("Eye");
    eye.AddComponent<Camera>();
    for (const auto& [x, alpha] : {std::pair{10.0f, 0.8f}, {4.25f, 0.4f}, {1.0f, 0.0f}, {8.0f, 0.8f}}) {
        eye.transform().SetPosition(Vec3(x, 1.7f, 0));
        Frames(1);
        EXPECT_NEAR(filter.color.a, alpha, 1e-3f) << x << " m away";
        EXPECT_EQ(renderer.enabled(), alpha > 0) << x << " m away";
    }
}

TEST_F(GroundMarkerTest, AnArrowPointsAlongItsObjectAndBobsThatWay) {
    Marker("Way", MarkerShape::Arrow);
    GameObject* arrow = world.Find("Way/Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(world.Find("Way/Beacon"), nullptr);
    const auto mesh = GroundMarker::ArrowMesh();
    float tipZ = -1;
    for (const Vec3& p : mesh->positions) tipZ = std::max(tipZ, p.z);
    EXPECT_FLOAT_EQ(tipZ, 0.5f) << "the tip is at +z";
    const float z0 = arrow->transform().localPosition().z;
    Seconds(0.3);
    EXPECT_GT(arrow->transform().localPosition().z, z0 + 0.2f);
}

}  // namespace
}  // namespace gw::test
