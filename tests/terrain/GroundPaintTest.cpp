// Which surface the ground shows where: tracks and patches over worn grass, bare slopes,
// and how the weights reach the splat picture and the material's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/scene/Assets.h"
#include "platform/terrain/GroundPaint.h"

namespace gw::test {
namespace {

float Of(const GroundWeights& w, GroundLayer layer) {
    return w[size_t(layer)];
}

// A track along x at z = 0, from x -20 to 20, 6 m across with 1 m of edge.
GroundPaint Track(GroundLayer layer, float shoulder = 0) {
    GroundPaint paint;
    paint.wear = 0;  // grass wherever nothing is painted
    paint.strokes.push_back({layer, {{-20, 0}, {20, 0}}, 6, 1, shoulder});
    return paint;
}

class StrokeTest : public ::testing::TestWithParam<GroundLayer> {};

// The width of 6 puts the edge line at z 3, and the 1 m of edge is centred on it, ending at 3.5.
// So z 1.5 is well inside and z 5 is 1.5 m outside.
TEST_P(StrokeTest, ShowsItsSurfaceAlongItsLineAndGrassBeyondItsEdge) {
    const GroundPaint paint = Track(GetParam());
    for (float x : {-18.0f, -5.0f, 0.0f, 7.5f, 18.0f}) {
        EXPECT_GT(Of(paint.At({x, 0}, 0), GetParam()), 0.95f) << "on the line at x " << x;
        EXPECT_GT(Of(paint.At({x, 1.5f}, 0), GetParam()), 0.9f) << "inside its width at x " << x;
        EXPECT_GT(Of(paint.At({x, 5}, 0), GroundLayer::Grass), 0.99f)
            << "1.5 m past its edge at x " << x;
    }
    // 4 m beyond the end at x 20, further than the 3.5 m that the stroke reaches around its last
    // point.
    EXPECT_GT(Of(paint.At({24, 0}, 0), GroundLayer::Grass), 0.99f) << "past its last point";
}

// Runs the test above once per listed surface. Grass is left out because the test tells a stroke
// from the grass around it.
INSTANTIATE_TEST_SUITE_P(Surfaces, StrokeTest,
                         ::testing::Values(GroundLayer::Dirt, GroundLayer::Gravel, GroundLayer::Mud,
                                           GroundLayer::Asphalt),
                         [](const auto& info) {
                             // gtest builds the test's name from this text, so the names must be
                             // unique and made of letters and digits.
                             return std::string(kGroundLayerNames[size_t(info.param)].name);
                         });

TEST(GroundPaintTest, AsphaltHasAStraightEdgeAndEarthARaggedOne) {
    // Along the edge line itself: asphalt is half there everywhere, dirt comes and goes.
    for (GroundLayer layer : {GroundLayer::Asphalt, GroundLayer::Dirt}) {
        const GroundPaint paint = Track(layer);
        float lo = 1, hi = 0;
        // Stays 5 m clear of both ends, so only the long edge is measured. The steps of 0.25 give
        // 121 samples, and `lo` and `hi` keep the extremes: near each other for a straight edge,
        // far apart for a frayed one.
        for (float x = -15; x <= 15; x += 0.25f) {
            const float w = Of(paint.At({x, 3}, 0), layer);
            lo = std::min(lo, w);
            hi = std::max(hi, w);
        }
        if (layer == GroundLayer::Asphalt) {
            EXPECT_NEAR(lo, 0.5f, 0.02f);
            EXPECT_NEAR(hi, 0.5f, 0.02f);
        } else {
            EXPECT_GT(hi - lo, 0.4f) << "a dirt track's edge frays";
        }
    }
}

TEST(GroundPaintTest, LaterStrokesCoverEarlierOnesAndShouldersAreWorn) {
    GroundPaint paint = Track(GroundLayer::Dirt, 2);
    // A single point gives a disc: width 8 means a radius of 4, with its edge ending at 4.5. The
    // checks at 5.5 along z and 6 along x both lie outside it, while a band would cover one of
    // them. It is pushed after the track, which is why gravel wins at the centre.
    paint.strokes.push_back({GroundLayer::Gravel, {{0, 0}}, 8, 1, 0});  // a pad on the track
    EXPECT_GT(Of(paint.At({0, 0}, 0), GroundLayer::Gravel), 0.95f);
    EXPECT_GT(Of(paint.At({10, 0}, 0), GroundLayer::Dirt), 0.95f) << "the track away from the pad";
    EXPECT_LT(Of(paint.At({0, 5.5f}, 0), GroundLayer::Gravel), 0.01f)
        << "the pad is round, not a band";
    EXPECT_LT(Of(paint.At({6, 0}, 0), GroundLayer::Gravel), 0.01f)
        << "the pad is round, not a band";
    // The track ends at z 3 and its shoulder of 2 reaches to 5, so z 4 is on the shoulder and z 8
    // beyond it.
    EXPECT_GT(Of(paint.At({10, 4}, 0), GroundLayer::Dirt), 0.5f) << "the shoulder beside the track";
    EXPECT_GT(Of(paint.At({10, 8}, 0), GroundLayer::Grass), 0.99f) << "past the shoulder";
}

TEST(GroundPaintTest, SteepGroundIsBareAndOpenGroundIsWornInPatches) {
    GroundPaint paint;
    paint.wear = 0;
    EXPECT_FLOAT_EQ(Of(paint.At({3, 3}, 0), GroundLayer::Grass), 1);
    // The second argument is the slope as rise over run: 0 is flat and 1 is 45 degrees.
    EXPECT_GT(Of(paint.At({3, 3}, 1.0f), GroundLayer::Dirt), 0.99f) << "a 45 degree flank";
    // With wear, some open ground is dirt and some grass, the same every time.
    paint.wear = 0.5f;
    // 50 steps each way make 2500 samples, so between 250 and 1500 of them must be worn. The wide
    // range leaves room for tuning the pattern, yet fails if wear does nothing or covers nearly
    // everything.
    int worn = 0, samples = 0;
    for (float x = -100; x < 100; x += 4)
        for (float z = -100; z < 100; z += 4, ++samples)
            worn += Of(paint.At({x, z}, 0), GroundLayer::Dirt) > 0.5f;
    EXPECT_GT(worn, samples / 10);
    EXPECT_LT(worn, samples * 6 / 10);
    // Asking twice for one point must give exactly equal weights, so the pattern may depend only
    // on position and settings, not on earlier calls.
    EXPECT_EQ(paint.At({12.3f, -4.5f}, 0), paint.At({12.3f, -4.5f}, 0));
}

TEST(GroundPaintTest, WeightsAlwaysAddUpToOne) {
    GroundPaint paint = Track(GroundLayer::Asphalt, 2);
    paint.strokes.push_back({GroundLayer::Mud, {{5, 2}}, 10, 2, 0});
    paint.strokes.push_back({GroundLayer::Gravel, {{-10, -10}, {10, 10}}, 4, 3, 1});
    for (float x = -25; x <= 25; x += 0.7f)
        for (float z = -12; z <= 12; z += 0.7f) {
            // The slope falls from 1 at x -25 to 0 in the middle and rises again, so overlapping
            // strokes, shoulders and bare slopes are mixed in one pass. The sum gets a small
            // tolerance for float rounding, while the range of each weight is checked exactly.
            const GroundWeights w = paint.At({x, z}, std::abs(x) / 25);
            EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-4f) << x << ", " << z;
            for (float v : w) ASSERT_TRUE(v >= 0 && v <= 1) << x << ", " << z;
        }
}

TEST(GroundPaintTest, TheSplatPictureKeepsDirtGravelMudAndAsphaltInItsFourChannels) {
    GroundWeights w{};
    w[size_t(GroundLayer::Grass)] = 0.1f;
    w[size_t(GroundLayer::Dirt)] = 0.2f;
    w[size_t(GroundLayer::Gravel)] = 0.3f;
    w[size_t(GroundLayer::Mud)] = 0.4f;
    const auto px = GroundPaint::Splat(w);
    // Each weight is scaled by 255 and rounded: 0.2 gives 51, 0.3 gives 76.5 and so 77, 0.4 gives
    // 102, and the unset asphalt 0. Grass has no channel; as weights add up to one, it is what the
    // other four leave.
    EXPECT_EQ(px, (std::array<uint8_t, 4>{51, 77, 102, 0}));
}

TEST(GroundLayersTest, EachSurfaceIsNamedAndHasSlotsOfItsOwn) {
    std::set<std::string> slots;
    for (const auto& n : kGroundLayerNames) {
        EXPECT_EQ(GroundLayerNamed(n.name), n.value);
        slots.insert(kGroundLayerSlots[size_t(n.value)].color);
        slots.insert(kGroundLayerSlots[size_t(n.value)].normal);
    }
    // The set drops duplicates, so the full count is reached only if no slot name is shared,
    // neither between two surfaces nor between a colour and a normal map.
    EXPECT_EQ(slots.size(), size_t(2 * kGroundLayerCount));
    EXPECT_EQ(GroundLayerNamed("Lava"), std::nullopt);
    EXPECT_EQ(GroundLayerNamed("dirt"), std::nullopt) << "names are exact, as in scene files";
}

// The site's ground material finds a picture and a normal map for every surface by name,
// and each normal map carries its roughness in alpha (the ground shader reads it there).
TEST(GroundLayersTest, TheSiteMaterialHasEverySurfaceWithItsRoughness) {
    ResetProcessState();
    // The root and the texture folder are process-wide. They point into the source tree for this
    // test and are set back in its last lines.
    Assets::SetRoot(GW_SOURCE_DIR);
    Texture::SetFolder(GW_SOURCE_DIR "/Resources/Textures");
    const auto m = Material::Find("Terrain.material.json");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, kGroundShader);
    for (const auto& n : kGroundLayerNames) {
        const auto& slots = kGroundLayerSlots[size_t(n.value)];
        ASSERT_TRUE(m->GetTexture(slots.color)) << n.name;
        const auto normal = m->GetTexture(slots.normal).Lock();
        ASSERT_TRUE(normal) << n.name;
        bool varies = false;
        // Pixels are four bytes each, so alpha sits at 3, 7, 11 and so on. One value that differs
        // from the first is enough; a picture without roughness would have the same alpha
        // throughout, and an empty one leaves `varies` false.
        for (size_t i = 3; i < normal->pixels.size() && !varies; i += 4)
            varies = normal->pixels[i] != normal->pixels[3];
        EXPECT_TRUE(varies) << n.name << "'s normal map has no roughness in its alpha";
    }
    EXPECT_TRUE(m->GetTexture(kGroundVariationSlot));
    Texture::SetFolder(".");
    Assets::SetRoot("");
}

}  // namespace
}  // namespace gw::test
