// Scrolling textures and the two-card overlay, on objects built in code.
#include "ALL Game Data/Animationtexture.h"
#include "ALL Game Data/ScrollUV.h"
#include "ALL Game Data/SimpleTextureDrawing.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/WorldFixture.h"

namespace groundworks {
namespace {

using gw::test::WorldFixture;

// A quarter is exact in binary, so adding steps brings in no rounding and whole offsets can be
// compared for equality.
constexpr double kStep = 0.25;  // a frame length that keeps the game clock exact

class TextureEffectsTest : public WorldFixture {
protected:
    TextureEffectsTest() { shared->name = "Water"; }

    // An object with a renderer drawing the shared material, and script T on it.
    template <class T>
    T& Surface(const char* name) {
        GameObject& o = world.CreateObject(name);
        Renderer& r = o.AddComponent<MeshRenderer>();
        r.sharedMaterials.Add(Ref<Material>(shared));
        return o.AddComponent<T>();
    }
    // Reads through material(), the object's own copy, which is where the scripts write. The
    // shared material stays at (0, 0) however far a surface has scrolled.
    static Vec2 Offset(Component& script) {
        return script.gameObject().GetComponent<Renderer>()->material().mainTextureOffset();
    }

    std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(TextureEffectsTest, NeitherScrollerMovesWhileTheGameStandsStill) {
    auto& belt = Surface<Animationtexture>("Belt");
    auto& water = Surface<ScrollUV>("Water");
    Frames(4, kStep);
    // Four steps make 1 s, and at half a texture per second backwards the belt stands at -0.5.
    // That value is checked at the end, so two scrollers that had not moved at all could not pass.
    const Vec2 beltBefore = Offset(belt), waterBefore = Offset(water);
    world.SetTimeScale(0);
    Frames(8, kStep);
    EXPECT_EQ(Offset(belt), beltBefore);
    EXPECT_EQ(Offset(water), waterBefore);
    EXPECT_FLOAT_EQ(beltBefore.x, -0.5f);
}

TEST_F(TextureEffectsTest, AnimationtextureRunsOnWhileItsRendererIsOff) {
    auto& belt = Surface<Animationtexture>("Belt");
    Renderer& renderer = *belt.gameObject().GetComponent<Renderer>();
    Frames(2, kStep);  // 0.5 s
    renderer.SetEnabled(false);
    Frames(4, kStep);  // 1 s with the renderer off: the material is left alone
    EXPECT_FLOAT_EQ(Offset(belt).x, -0.25f);
    renderer.SetEnabled(true);
    // The clock now reads 0.5 + 1 + 0.25 = 1.75 s, and 1.75 times -0.5 is -0.875. Had the hidden
    // second not counted, the offset would be -0.375.
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Offset(belt).x, -0.875f) << "the texture jumps by the second it was hidden";
    EXPECT_FLOAT_EQ(Offset(belt).y, 0.0f);
    EXPECT_EQ(shared->mainTextureOffset(), Vec2(0, 0)) << "only this object's copy moves";
}

TEST_F(TextureEffectsTest, ScrollUVFollowsTheGameClockNotItsOwnAge) {
    auto& early = Surface<ScrollUV>("Early");
    Frames(8, kStep);
    // Added when the clock already reads 2 s. At 3 s its offset is 3 times 0.5 and 3 times -1;
    // counted from its own start it would be 0.5 and -1.
    auto& late = Surface<ScrollUV>("Late");
    late.scrollSpeed_Y = -1.0f;
    Frames(4, kStep);  // the clock reads 3 s
    EXPECT_EQ(Offset(early), Vec2(1.5f, 1.5f));
    EXPECT_EQ(Offset(late), Vec2(1.5f, -3.0f));
}

TEST_F(TextureEffectsTest, ScrollerWithoutARendererLogsOneFaultAFrame) {
    world.CreateObject("Bare").AddComponent<ScrollUV>();
    // A single frame, so a count of exactly 1 rules out a second message from the same update.
    Frames(1);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::ContainsError("Renderer"));
}

struct CardCase {
    int screenWidth;
    float x;
};

class OverlayCardsTest : public TextureEffectsTest, public ::testing::WithParamInterface<CardCase> {};

// The squares are 300 wide and end at the screen's right edge, so x is the width less 300: 1920
// gives 1620. On a 200-wide screen that is -100, which is not clamped to zero. The first square
// spans y from -2 to 298, leaving a gap of 4 before the second at 302.
TEST_P(OverlayCardsTest, TwoSquaresAtTheRightEdge) {
    Screen::SetResolution(GetParam().screenWidth, 1080);
    auto& cards = world.CreateObject("Cards").AddComponent<SimpleTextureDrawing>();
    cards.aMaterial = Ref<Material>(shared);
    for (const char* name : {"solid:red", "solid:blue", "solid:green"}) cards.aTextures.Add(Ref<Texture>(Texture::Find(name)));
    Frames(1);
    const auto& overlay = world.System<RenderSystem>().recorder()->lastFrame().overlay;
    ASSERT_EQ(overlay.size(), 2u) << "a third texture is ignored";
    EXPECT_EQ(overlay[0].rect, Rect(GetParam().x, -2, 300, 300));
    EXPECT_EQ(overlay[1].rect, Rect(GetParam().x, 302, 300, 300));
    EXPECT_EQ(overlay[0].textureName(), "solid:red");
    EXPECT_EQ(overlay[1].textureName(), "solid:blue");
    // The material drawn is the one assigned, not a copy made for this object.
    EXPECT_EQ(overlay[1].material, shared);
}

INSTANTIATE_TEST_SUITE_P(Widths, OverlayCardsTest,
                         ::testing::Values(CardCase{1920, 1620}, CardCase{1280, 980}, CardCase{200, -100}));

}  // namespace
}  // namespace groundworks
