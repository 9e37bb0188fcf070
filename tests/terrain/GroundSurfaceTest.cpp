// A level's drawn ground against the ground the physics has: a small site with a mound,
// a track and a pond, built as a level builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "platform/terrain/EdgeFence.h"
#include "platform/terrain/GroundSurface.h"
#include "platform/terrain/TerrainCollider.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class GroundSurfaceTest : public WorldFixture {
  protected:
    // A 60 m site: a 4 m mound at (10, 10), a gravel track along z = 20, a pond at (-12, -12)
    // and the bank's foot 26 m from the middle.
    GroundSurface& Site(bool frames = true) {
        world.System<RenderSystem>().SetBuildsFrames(frames);
        world.CreateObject("Plain").AddComponent<PlaneCollider>();
        GameObject& level = world.CreateObject("Level");
        level.SetActive(false);  // woken whole, as a level is
        GameObject& ground = world.CreateObject("Terrain");
        ground.transform().SetParent(&level.transform());
        GameObject& mound = world.CreateObject("Mound");
        mound.transform().SetParent(&ground.transform());
        mound.transform().SetPosition({10, 0.005f, 10});
        auto& hill = mound.AddComponent<TerrainCollider>();
        hill.size = {24, 8, 24};
        hill.resolution = 13;
        hill.hills = {{0, 4, 0}};
        hill.hillRadius = 10;
        GameObject& road = world.CreateObject("Track");
        road.transform().SetParent(&level.transform());
        auto& track = road.AddComponent<SiteTrack>();
        track.surface = GroundLayer::Gravel;
        track.points = {{-20, 0, 20}, {20, 0, 20}};
        track.width = 6;
        GameObject& pond = world.CreateObject("Pond");
        pond.transform().SetParent(&level.transform());
        pond.transform().SetPosition({-12, 0.02f, -12});
        pond.AddComponent<GroundBasin>().halfSize = {5, 5};
        ground.AddComponent<MeshFilter>();
        // A ground material of plain pictures, one for each surface.
        material = std::make_shared<Material>();
        material->shader = kGroundShader;
        for (const GroundLayerSlots& slots : kGroundLayerSlots) {
            material->SetTexture(slots.color, Ref<Texture>(Texture::Find("solid:#806040")));
            material->SetTexture(slots.normal, Ref<Texture>(Texture::Find("solid:#8080ff")));
        }
        ground.AddComponent<MeshRenderer>().sharedMaterials = {Ref<Material>(material)};
        auto& surface = ground.AddComponent<GroundSurface>();
        surface.size = {60, 60};
        surface.bermInner = 26;
        surface.splatTexel = 0.5f;
        level.SetActive(true);
        Frames(1);
        return surface;
    }

    std::shared_ptr<Material> material;
};

TEST_F(GroundSurfaceTest, TheDrawnGroundIsTheGroundTheTruckStandsOn) {
    GroundSurface& surface = Site();
    // Away from the bank and the pond, which are drawn only, a ray down finds the drawn height.
    int mound = 0;
    for (float x = -22; x <= 22; x += 1.3f)
        for (float z = -22; z <= 22; z += 1.3f) {
            if (x < -3 && z < -3) continue;  // the pond
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 20, z}, {0, -1, 0}, hit, 40));
            EXPECT_NEAR(hit.point.y, surface.HeightAt(x, z), 0.05f) << "at " << x << ", " << z;
            mound += hit.point.y > 1;
        }
    EXPECT_GT(mound, 20) << "the mound is there";
}

TEST_F(GroundSurfaceTest, ItsHeightsAreThoseOfTheTrianglesDrawn) {
    GroundSurface& surface = Site();
    const GameObject& mound = *world.Find("Level/Terrain/Mound");
    ASSERT_TRUE(mound.GetComponent<MeshRenderer>()) << "the mound is drawn";
    const auto moundMesh = mound.GetComponent<MeshFilter>()->mesh.Lock();
    ASSERT_TRUE(moundMesh);
    EXPECT_EQ(moundMesh->positions.size(), 13u * 13u) << "on its heightfield's own grid";
    // The site beside the mound, and the mound, each at its place.
    struct Piece {
        const Mesh& mesh;
        Vec3 at;
        bool (*here)(const Vec3&);
    };
    const Piece pieces[] = {
        {*surface.mesh(), Vec3(0), [](const Vec3& p) { return p.x < -3 || p.z < -3; }},
        {*moundMesh, mound.transform().position(), [](const Vec3&) { return true; }},
    };
    for (const Piece& piece : pieces) {
        const Mesh& mesh = piece.mesh;
        int checked = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3 * 5) {
            const Vec3 a = mesh.positions[mesh.indices[i]] + piece.at,
                       b = mesh.positions[mesh.indices[i + 1]] + piece.at;
            const Vec3 c = mesh.positions[mesh.indices[i + 2]] + piece.at;
            if (!piece.here(a) || !piece.here(b) || !piece.here(c)) continue;
            ++checked;
            EXPECT_NEAR(surface.HeightAt(a.x, a.z), a.y, 1e-5f);
            // Inside a triangle, off the cell's diagonal: the plane of that triangle.
            const Vec3 inside = (a * 4.0f + b + c) / 6.0f;
            EXPECT_NEAR(surface.HeightAt(inside.x, inside.z), inside.y, 1e-4f)
                << "triangle " << i / 3;
            EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "faces up";
        }
        EXPECT_GT(checked, 40);
    }
}

TEST_F(GroundSurfaceTest, TheBankRingsTheSiteAndThePondIsUnderWaterToItsRectangle) {
    GroundSurface& surface = Site();
    for (float along : {-20.0f, 0.0f, 17.0f}) {
        EXPECT_LT(surface.HeightAt(25.5f, along), 0.01f) << "level ground inside the bank's foot";
        EXPECT_GT(surface.HeightAt(-(26 + 2.75f), along), 2.0f) << "the crest";
        EXPECT_GT(surface.HeightAt(along, 26 + 2.75f), 2.0f) << "the crest";
    }
    // Every point of the basin's rectangle lies deeper than a water plane 0.1 m down.
    for (float x = -5; x <= 5; x += 0.5f)
        for (float z = -5; z <= 5; z += 0.5f)
            EXPECT_LT(surface.HeightAt(-12 + x, -12 + z), -0.1f) << x << ", " << z;
    EXPECT_GE(surface.HeightAt(-12 + 8, -12), 0.0f) << "dry land past the shore";
}

TEST_F(GroundSurfaceTest, TheSplatPictureShowsTheTrackWhereItIs) {
    GroundSurface& surface = Site();
    const auto splat = surface.splat();
    ASSERT_TRUE(splat);
    ASSERT_EQ(splat->width, 120);
    // The picture's top row is the ground's far (+z) edge: the track at z 20 is near the
    // top, and nothing is painted at its mirror image, z -20.
    const auto gravel = [&](float x, float z) {
        const int c = int((x + 30) / 0.5f), r = int((30 - z) / 0.5f);
        return splat->GetPixel(c, r).g;
    };
    EXPECT_GT(gravel(0, 20), 0.95f);
    EXPECT_LT(gravel(0, -20), 0.05f);
    EXPECT_NEAR(gravel(5, 20), surface.WeightsAt(5.25f, 19.75f)[size_t(GroundLayer::Gravel)],
                0.01f);
    // The mound's flank is bare, the pond's bank muddy.
    EXPECT_GT(surface.WeightsAt(10 + 6, 10)[size_t(GroundLayer::Dirt)], 0.5f);
    EXPECT_GT(surface.WeightsAt(-12, -12 + 6.5f)[size_t(GroundLayer::Mud)], 0.9f);
    // The renderer's material has it.
    auto* renderer = surface.gameObject().GetComponent<Renderer>();
    EXPECT_EQ(renderer->materials()[0]->GetTexture(kGroundSplatSlot).Lock(), splat);
}

// The site is drawn in 4 x 4 parts, each with the surfaces painted on it: none missing
// (it would not show), and gravel only where the track is.
TEST_F(GroundSurfaceTest, EachPartOfTheGroundHasTheSurfacesPaintedOnIt) {
    GroundSurface& surface = Site();
    auto* renderer = surface.gameObject().GetComponent<Renderer>();
    const Mesh& mesh = *surface.mesh();
    ASSERT_EQ(mesh.parts.size(), 16u);
    ASSERT_EQ(renderer->materialCount(), 16u);
    int withGravel = 0;
    for (size_t part = 0; part < 16; ++part) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (uint32_t i = 0; i < mesh.parts[part].indexCount; ++i) {
            const Vec3& p = mesh.positions[mesh.indices[mesh.parts[part].firstIndex + i]];
            lo = glm::min(lo, Vec2(p.x, p.z));
            hi = glm::max(hi, Vec2(p.x, p.z));
        }
        const Material& m = *renderer->sharedMaterials[long(part)];
        for (const auto& n : kGroundLayerNames) {
            if (n.value == GroundLayer::Grass) continue;
            const bool has = bool(m.GetTexture(kGroundLayerSlots[size_t(n.value)].color));
            float most = 0;
            for (float x = lo.x; x <= hi.x; x += 0.5f)
                for (float z = lo.y; z <= hi.y; z += 0.5f)
                    most = std::max(most, surface.WeightsAt(x, z)[size_t(n.value)]);
            if (most > 0.02f) {
                EXPECT_TRUE(has) << n.name << " is painted on part " << part << " but missing";
            }
            if (n.value == GroundLayer::Gravel) {
                withGravel += has;
                if (hi.y < 15) {
                    EXPECT_FALSE(has) << "part " << part << " is far from the track";
                }
            }
            if (n.value == GroundLayer::Asphalt) {
                EXPECT_FALSE(has) << "no asphalt anywhere";
            }
        }
    }
    EXPECT_GE(withGravel, 4) << "the track's parts";
    const auto* mound = world.Find("Level/Terrain/Mound")->GetComponent<Renderer>();
    EXPECT_EQ(mound->sharedMaterials[0]->GetTexture(kGroundSplatSlot).Lock(), surface.splat());
}

TEST_F(GroundSurfaceTest, TheFenceStandsOnTheCrestOfTheBank) {
    GroundSurface& surface = Site();
    GameObject& edge = world.CreateObject("Edge");
    edge.transform().SetParent(&world.Find("Level")->transform());
    edge.AddComponent<MeshFilter>();
    auto& fence = edge.AddComponent<EdgeFence>();
    fence.halfSize = 28.75f;
    Frames(1);
    ASSERT_TRUE(fence.mesh());
    float reach = 0;
    for (const Vec3& v : fence.mesh()->positions) {
        const float ground = surface.HeightAt(v.x, v.z);
        EXPECT_GT(v.y, ground - 0.5f) << "sunk at " << v.x << ", " << v.z;
        EXPECT_LT(v.y, ground + fence.height * 1.25f) << "floating at " << v.x << ", " << v.z;
        reach = std::max({reach, std::abs(v.x), std::abs(v.z)});
    }
    EXPECT_NEAR(reach, 28.75f, 0.2f) << "all round the site";
    EXPECT_GT(surface.HeightAt(28.75f, 3), 2.0f) << "up on the crest";
    // In stretches that each keep to a short run of one side, so that those out of view
    // can be left out, and that together hold every triangle once.
    const Mesh& mesh = *fence.mesh();
    ASSERT_GE(mesh.parts.size(), 4u);
    uint32_t next = 0;
    for (const Mesh::Part& part : mesh.parts) {
        EXPECT_EQ(part.firstIndex, next);
        Vec3 lo(1e9f), hi(-1e9f);
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
            lo = glm::min(lo, mesh.positions[mesh.indices[i]]);
            hi = glm::max(hi, mesh.positions[mesh.indices[i]]);
        }
        EXPECT_LT(std::max(hi.x - lo.x, hi.z - lo.z), 30.0f) << "a stretch reaches " << lo.x << ", " << lo.z << " to " << hi.x << ", " << hi.z;
        next = part.firstIndex + part.indexCount;
    }
    EXPECT_EQ(next, mesh.indices.size());
}

TEST_F(GroundSurfaceTest, ATrackWithoutPointsIsOneErrorAndTheRestIsPainted) {
    GameObject& level = world.CreateObject("Level");
    level.SetActive(false);
    for (const char* name : {"Empty", "Flat"}) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&level.transform());
        auto& t = o.AddComponent<SiteTrack>();
        if (std::string(name) == "Flat") t.points = {{0, 0, 0}};
        t.width = std::string(name) == "Flat" ? 0.0f : 5.0f;
    }
    GameObject& good = world.CreateObject("Good");
    good.transform().SetParent(&level.transform());
    good.AddComponent<SiteTrack>().points = {{0, 0, 0}, {0, 0, 10}};
    GameObject& ground = world.CreateObject("Terrain");
    ground.transform().SetParent(&level.transform());
    auto& surface = ground.AddComponent<GroundSurface>();
    surface.wear = 0;
    level.SetActive(true);
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_GT(surface.WeightsAt(0, 5)[size_t(GroundLayer::Dirt)], 0.95f) << "the good track";
}

TEST_F(GroundSurfaceTest, HeadlessTheMeshIsMadeButNoPicture) {
    GroundSurface& surface = Site(false);
    EXPECT_FALSE(surface.splat());
    ASSERT_TRUE(surface.mesh());
    EXPECT_GT(surface.HeightAt(10, 10), 3.5f);
}

}  // namespace
}  // namespace gw::test
