// The world renderer on a real window: sunlight and shadow, colours through sRGB, glTF
// models and their fallback, read back from the framebuffer. Runs under ctest's
// window.xvfb (Mesa's software OpenGL); without a display every test says why it skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/string_cast.hpp>

#include "platform/core/Core.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Render.h"
#include "platform/render/ShadowCasters.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/Network.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/PlayerPrefs.h"

namespace gw::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }
std::string Describe(const Color& c) { return glm::to_string(glm::vec3(c.r, c.g, c.b)); }

class RendererWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        Log::SetEcho(false);
        Log::ClearCapture();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (DISPLAY is not set); ctest's window.xvfb runs these";
    }
    void TearDown() override {
        window.Detach();
        Log::SetEcho(true);
    }
    /// Opens the window with `shadows` (none: as saved) (and the ground drawn as `ground` says) and loads
    /// the fixture scene `scene`.
    void Open(const char* scene, std::optional<ShadowQuality> shadows = ShadowQuality::Low,
              const std::string& root = std::string(GW_TEST_DIR) + "/fixtures",
              std::optional<GroundDetail> ground = std::nullopt) {
        WindowSettings settings;
        settings.audio = false;
        settings.vsync = false;
        settings.shadows = shadows;
        settings.ground = ground;
        settings.renderScale = renderScale;
        settings.antiAliasing = antiAliasing;
        std::string error;
        if (!window.Open(settings, error)) GTEST_SKIP() << "cannot open a window here: " << error;
        world = std::make_unique<World>();
        world->System<SdkSystem>();  // for the banners' tests
        Assets::SetRoot(root);
        const LoadResult loaded = SceneManager::LoadSceneNow(*world, scene);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        window.Attach(*world);
        for (int i = 0; i < 3; ++i) window.Frame(kFrame);
    }
    Vec2 Project(const Vec3& p) const {
        const Camera* camera = Camera::main();
        const float aspect = float(Screen::width()) / float(Screen::height());
        const glm::vec4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(p, 1);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {(ndc.x + 1) * 0.5f * float(Screen::width()), (1 - ndc.y) * 0.5f * float(Screen::height())};
    }
    Color PixelAt(const Screenshot& s, const Vec3& p) const {
        const Vec2 at = Project(p);
        return s.At(int(at.x), int(at.y));
    }

    float renderScale = -1;  // the window's default unless a test sets it before Open
    std::optional<AntiAliasing> antiAliasing;
    std::unique_ptr<World> world;  // made before the window, so that it outlives it
    WindowHost window;
};

struct ShadowCase {
    ShadowQuality quality;
    bool shadowed;
};

std::string QualityName(const ::testing::TestParamInfo<ShadowCase>& info) {
    static const char* const kNames[] = {"Off", "Low", "High"};
    return kNames[int(info.param.quality)];
}

class SunlitGround : public RendererWindowTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(SunlitGround, TheGroundBesideTheBoxIsBrighterThanTheGroundInItsShadow) {
    Open("Sunlit", GetParam().quality);
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const Screenshot s = window.CaptureFrame(kFrame);
    // The sun is low in +x: the box's shadow falls on the ground towards -x.
    const float lit = Brightness(PixelAt(s, Vec3(2.2f, 0, 0)));
    const float shade = Brightness(PixelAt(s, Vec3(-1.6f, 0, 0)));
    if (GetParam().shadowed) {
        EXPECT_GT(lit, shade + 0.15f) << "lit " << lit << ", in the shadow " << shade;
        EXPECT_GT(shade, 0.05f) << "the sky still lights what the sun misses";
    } else {
        EXPECT_NEAR(lit, shade, 0.03f) << "no shadows at quality off";
    }
    // The sky is drawn above the horizon: brighter at the horizon's haze than a plain clear.
    EXPECT_GT(lit, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Qualities, SunlitGround,
                         ::testing::Values(ShadowCase{ShadowQuality::Off, false}, ShadowCase{ShadowQuality::Low, true},
                                           ShadowCase{ShadowQuality::High, true}),
                         QualityName);

// The scene is not drawn under a banner across the whole screen, and nothing else shows
// the difference: beside the banner every pixel is as it was before it came, right up to
// its edge, whichever edge it is on and however the scene reaches the screen.
struct BannerCase {
    const char* name;
    ads::AdPosition position;
    float scale;
    std::optional<AntiAliasing> antiAliasing;
};

class UnderABanner : public RendererWindowTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(UnderABanner, TheSceneBesideItIsAsWithoutIt) {
    renderScale = GetParam().scale;
    antiAliasing = GetParam().antiAliasing;
    Open("Sunlit");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    ads::Network::Instance().Initialize([](const auto&) {});
    for (int i = 0; i < 40; ++i) window.Frame(kFrame);  // the box's shadow settled in the kept map
    const Screenshot before = window.CaptureFrame(kFrame);
    auto banner = ads::BannerView::Create("ca-app-pub-3940256099942544/6300978111",
                                          ads::AdSize::CurrentOrientationAnchoredAdaptive(ads::AdSize::FullWidth),
                                          GetParam().position);
    banner->LoadAd(ads::AdRequest{});
    for (int i = 0; i < 120 && !banner->IsOnScreen(); ++i) window.Frame(kFrame);
    ASSERT_TRUE(banner->IsOnScreen());
    const Screenshot after = window.CaptureFrame(kFrame);
    const ads::BannerSnapshot b = ads::Network::Instance().Snapshot().banners.at(0);
    ASSERT_EQ(b.widthPixels, after.width) << "across the whole window";
    ASSERT_GT(b.heightPixels, 0);
    // (Its outline's outer half-pixel falls on the row next to it.)
    int differing = 0, firstRow = -1;
    for (int y = 0; y < after.height; ++y) {
        if (y >= b.yPixels - 1 && y <= b.yPixels + b.heightPixels) continue;
        for (int x = 0; x < after.width; ++x) {
            const Color p = before.At(x, y), q = after.At(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 2.5f / 255) {
                if (firstRow < 0) firstRow = y;
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels beside the banner (rows " << b.yPixels << ".." << b.yPixels + b.heightPixels
                            << ") changed, the first in row " << firstRow;
    const Color fill = after.At(8, b.yPixels + b.heightPixels / 2);
    EXPECT_NEAR(fill.r, 246 / 255.0f, 0.02f) << "the banner is drawn over its rows: " << Describe(fill);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, UnderABanner,
    ::testing::Values(BannerCase{"TopStretched", ads::AdPosition::Top, 0.75f, AntiAliasing::Off},
                      BannerCase{"BottomStretched", ads::AdPosition::Bottom, 0.75f, AntiAliasing::Off},
                      BannerCase{"TopSmoothedStretched", ads::AdPosition::Top, 0.6f, AntiAliasing::Fxaa},
                      BannerCase{"BottomFullScale", ads::AdPosition::Bottom, 1.0f, AntiAliasing::Off}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

// A ball of 12,288 faces a metre across: the primitive's are too few to have a coarse copy.
std::shared_ptr<Mesh> DenseBall() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kAround = 96, kRings = 64;
    for (int r = 0; r <= kRings; ++r)
        for (int a = 0; a <= kAround; ++a) {
            const float polar = glm::pi<float>() * float(r) / kRings, azimuth = glm::two_pi<float>() * float(a) / kAround;
            const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            mesh->positions.push_back(n * 0.5f);
            mesh->normals.push_back(n);
            mesh->uvs.emplace_back(float(a) / kAround, float(r) / kRings);
        }
    for (int r = 0; r < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            const uint32_t i = uint32_t(r * (kAround + 1) + a), below = i + kAround + 1;
            mesh->indices.insert(mesh->indices.end(), {i, i + 1, below, i + 1, below + 1, below});
        }
    std::tie(mesh->boundsMin, mesh->boundsMax) = BoundsOf(mesh->positions);
    return mesh;
}

// A detailed caster small in the shadow map casts its coarse copy, kept still or moving:
// its shadow is there all the same, where the ball's would fall.
TEST_F(RendererWindowTest, ASmallDetailedBallCastsItsShadowStillAndMoving) {
    Mesh::Register("DenseBall", DenseBall());  // the fixture's ball
    Open("Ball");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const auto shadowed = [&](const Screenshot& s, float x) {
        const float lit = Brightness(PixelAt(s, Vec3(x + 1.2f, 0, 0)));
        const float shade = Brightness(PixelAt(s, Vec3(x - 0.5f, 0, 0)));
        return lit > shade + 0.15f;
    };
    Screenshot s = window.CaptureFrame(kFrame);
    EXPECT_TRUE(shadowed(s, 0)) << "moving (not yet settled)";
    for (int i = 0; i < 40; ++i) window.Frame(kFrame);
    s = window.CaptureFrame(kFrame);
    EXPECT_TRUE(shadowed(s, 0)) << "kept still";
    world->Find("Ball")->transform().SetPosition({2, 0.4f, 0});
    s = window.CaptureFrame(kFrame);
    EXPECT_TRUE(shadowed(s, 2)) << "moved";
}

// A caster that keeps still is drawn into the kept shadow map once and copied from it
// each frame after: once it moves, its shadow must go with it at once, not stay behind
// in the kept map; and once it settles at its new place, the kept map must hold it there.
TEST_F(RendererWindowTest, AStillBoxsShadowGoesWithItWhenItMovesAndStaysWhereItSettles) {
    Open("Sunlit");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const int settle = ShadowCasters::kSettleFrames + 5;
    for (int i = 0; i < settle; ++i) window.Frame(kFrame);
    // The sun is low in +x: the box's shadow falls on the ground beside it towards -x.
    const Vec3 oldShadow(-1.6f, 0, 0), newShadow(2.0f, 0, 0);
    Screenshot s = window.CaptureFrame(kFrame);
    ASSERT_GT(Brightness(PixelAt(s, newShadow)), Brightness(PixelAt(s, oldShadow)) + 0.15f) << "the box's shadow before it moves";

    world->Find("Box")->transform().SetPosition({4, 1, 0});
    for (const char* when : {"the frame it moved in", "once it has settled there"}) {
        s = window.CaptureFrame(kFrame);
        const float left = Brightness(PixelAt(s, oldShadow)), now = Brightness(PixelAt(s, newShadow));
        EXPECT_GT(left, now + 0.15f) << when << ": where the shadow was " << left << ", where it is now " << now;
        for (int i = 0; i < settle; ++i) window.Frame(kFrame);
    }
}

// The shadow maps are made again when the quality's size changes: back at low, with
// nothing moved, the kept map must be drawn again rather than taken as still holding the
// box from before.
TEST_F(RendererWindowTest, AShadowComesBackAfterTheQualityGoesHighAndBackToLow) {
    PlayerPrefs::SetString(DisplayKeys::Shadows, "low");
    Open("Sunlit", std::nullopt);
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const int settle = ShadowCasters::kSettleFrames + 5;
    const Vec3 lit(2.2f, 0, 0), shade(-1.6f, 0, 0);
    for (const char* quality : {"low", "high", "low"}) {
        PlayerPrefs::SetString(DisplayKeys::Shadows, quality);
        for (int i = 0; i < settle; ++i) window.Frame(kFrame);
        const Screenshot s = window.CaptureFrame(kFrame);
        EXPECT_GT(Brightness(PixelAt(s, lit)), Brightness(PixelAt(s, shade)) + 0.15f) << "at " << quality;
    }
}

TEST_F(RendererWindowTest, AnSrgbTextureComesBackAtItsOwnValue) {
    Open("Sunlit");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const Screenshot s = window.CaptureFrame(kFrame);
    // An unlit tile of #808080: read as sRGB into linear light and written back as sRGB,
    // it shows 128 again (read as plain numbers it would come out near 188).
    const Color tile = PixelAt(s, Vec3(0, 0.05f, -3.5f));
    EXPECT_NEAR(tile.r * 255, 128, 2);
    EXPECT_NEAR(tile.g * 255, 128, 2);
    EXPECT_NEAR(tile.b * 255, 128, 2);
}

TEST_F(RendererWindowTest, ABrokenModelShowsItsCheckeredBoxAndTellsOnce) {
    // The scene tests' models: Broken.glb stands as a checkered box at the origin.
    Open("Models", ShadowQuality::Low, std::string(GW_TEST_DIR) + "/../scene/fixtures");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const Screenshot s = window.CaptureFrame(kFrame);
    int magenta = 0, dark = 0;
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
        for (float y : {-0.3f, -0.1f, 0.1f, 0.3f}) {
            const Color c = PixelAt(s, Vec3(x, y, -0.5f));
            magenta += c.r > c.g + 0.25f && c.b > c.g + 0.25f;
            dark += Brightness(c) < 0.3f;
        }
    EXPECT_GT(magenta, 2) << "magenta cells of the checker";
    EXPECT_GT(dark, 2) << "and dark ones";
    int errors = 0;
    for (const LogLine& l : Log::Captured()) errors += l.level == LogLevel::Error && l.text.find("Broken.glb") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(RendererWindowTest, ASkinnedBarBendsWhereItsJointTurns) {
    // The scene tests' Bend.glb: a red bar 2 m tall at (10, 0, 0), skinned to Root (its
    // foot) and Tip (1 m up), in front of the camera.
    Open("Clips", ShadowQuality::Low, std::string(GW_TEST_DIR) + "/../scene/fixtures");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const auto red = [](const Color& c) { return c.r > 0.25f && c.r > 2 * c.g && c.r > 2 * c.b; };
    const Vec3 top(10, 1.8f, -0.2f);  // on the face towards the camera
    ASSERT_TRUE(red(PixelAt(window.CaptureFrame(kFrame), top))) << "the bar stands straight to begin with";

    Transform& tip = world->Find("Bend/Root/Tip")->transform();
    tip.SetLocalEulerAngles({0, 0, 90});
    const Screenshot s = window.CaptureFrame(kFrame);
    const Vec3 bent = tip.TransformPoint({0, 0.7f, -0.2f});
    ASSERT_GT(std::abs(bent.x - 10), 0.6f) << "the turned joint points sideways";
    EXPECT_TRUE(red(PixelAt(s, bent))) << "the upper half went where the joint turned it";
    EXPECT_FALSE(red(PixelAt(s, top))) << "and is no longer where it stood";
    EXPECT_TRUE(red(PixelAt(s, {10, 0.3f, -0.2f}))) << "the lower half stays";
}

// What the last frame found wholly hidden is left out of the next one; a jump of the
// camera starts afresh, so nothing it brings into view is missing from the first frame.
TEST_F(RendererWindowTest, ABallBehindAWallIsLeftOutUntilTheCameraJumpsToSeeIt) {
    Open("Hidden");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const auto red = [](const Color& c) { return c.r > 0.25f && c.r > 2 * c.g && c.r > 2 * c.b; };
    const auto green = [](const Color& c) { return c.g > 0.25f && c.g > 2 * c.r && c.g > 2 * c.b; };
    Screenshot s = window.CaptureFrame(kFrame);
    EXPECT_EQ(window.HiddenDraws(), 1) << "the red ball behind the wall";
    EXPECT_TRUE(green(PixelAt(s, {6, 1.2f, 4}))) << "the green ball beside the wall is drawn";
    EXPECT_FALSE(red(PixelAt(s, {0, 1.2f, 4})));

    // Up and over the wall, looking down at the balls: everything is drawn at once.
    Camera::main()->transform().SetPositionAndRotation({3, 14, -2}, EulerToQuat({70, 0, 0}));
    s = window.CaptureFrame(kFrame);
    EXPECT_EQ(window.HiddenDraws(), 0);
    EXPECT_TRUE(red(PixelAt(s, {0, 2.2f, 5}))) << "the red ball shows in the first frame that sees it";
    EXPECT_TRUE(green(PixelAt(s, {6, 2.2f, 5})));
    s = window.CaptureFrame(kFrame);
    EXPECT_EQ(window.HiddenDraws(), 0) << "seen from above, nothing is hidden";
    EXPECT_TRUE(red(PixelAt(s, {0, 2.2f, 5})));
}

// A closed mesh drawn solid shows only the faces turned towards the eye, mirrored by its
// scale or not: from inside either box the ball beyond it shows, and from outside each
// box hides its ball. A plane is not closed and shows from below as from above.
TEST_F(RendererWindowTest, AClosedBoxShowsOnlyItsNearFacesMirroredOrNotAndAPlaneShowsFromBelow) {
    Open("Faces");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const auto red = [](const Color& c) { return c.r > 0.25f && c.r > 2 * c.g && c.r > 2 * c.b; };
    const auto green = [](const Color& c) { return c.g > 0.25f && c.g > 2 * c.r && c.g > 2 * c.b; };
    const auto blue = [](const Color& c) { return c.b > 0.25f && c.b > 2 * c.r && c.b > 2 * c.g; };
    const auto yellow = [](const Color& c) { return c.r > 0.25f && c.g > 0.25f && c.r > 2 * c.b; };
    Camera* camera = Camera::main();
    const auto look = [&](const Vec3& from, const Vec3& angles) {
        camera->transform().SetPositionAndRotation(from, EulerToQuat(angles));
        window.CaptureFrame(kFrame);  // a jump: the hidden tests start afresh
        return window.CaptureFrame(kFrame);
    };

    Screenshot s = look({0, 1.5f, -10}, {0, 0, 0});
    EXPECT_TRUE(red(PixelAt(s, {0, 1.5f, -2}))) << Describe(PixelAt(s, {0, 1.5f, -2}));
    s = look({10, 1.5f, -10}, {0, 0, 0});
    EXPECT_TRUE(green(PixelAt(s, {10, 1.5f, -2}))) << "the mirrored box from outside: " << Describe(PixelAt(s, {10, 1.5f, -2}));

    s = look({0, 1.5f, 0}, {0, 0, 0});
    EXPECT_TRUE(blue(PixelAt(s, {0, 1.5f, 7}))) << "from inside the box: " << Describe(PixelAt(s, {0, 1.5f, 7}));
    s = look({10, 1.5f, 0}, {0, 0, 0});
    EXPECT_TRUE(blue(PixelAt(s, {10, 1.5f, 7}))) << "from inside the mirrored box: " << Describe(PixelAt(s, {10, 1.5f, 7}));

    s = look({-20, 1.5f, -3}, {-50, 0, 0});
    EXPECT_TRUE(yellow(PixelAt(s, {-20, 6, 0}))) << "the plane from below: " << Describe(PixelAt(s, {-20, 6, 0}));
}

// The window's screen has no depth buffer of its own: at the window's own resolution and
// with plain edges the scene is still drawn off-screen, with depth, so the box in front
// hides the ball behind it.
TEST_F(RendererWindowTest, AtTheWindowsOwnResolutionWithPlainEdgesNearFacesStillHideFarOnes) {
    renderScale = 1;
    antiAliasing = AntiAliasing::Off;
    Open("Faces");
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const Screenshot s = window.CaptureFrame(kFrame);
    const Color middle = PixelAt(s, {0, 1.5f, -2});
    EXPECT_TRUE(middle.r > 0.25f && middle.r > 2 * middle.b) << "the red box, not the blue ball behind it: " << Describe(middle);
}

// The blended ground of plain-coloured surfaces: each shows where the splat picture puts it
// (the dirt patch at +x, the asphalt one at +z, grass elsewhere), each in its own colour,
// blended at each pixel or baked into one picture first.
class BlendedGround : public RendererWindowTest, public ::testing::WithParamInterface<GroundDetail> {};

TEST_P(BlendedGround, ShowsEachSurfaceWhereItIsPainted) {
    Open("Ground", ShadowQuality::Low, std::string(GW_TEST_DIR) + "/fixtures", GetParam());
    if (IsSkipped() || HasFatalFailure()) return;  // Open skips or fails only itself
    const Screenshot s = window.CaptureFrame(kFrame);
    const Color grass = PixelAt(s, Vec3(-9, 0, 0)), dirt = PixelAt(s, Vec3(9, 0, 0));
    const Color asphalt = PixelAt(s, Vec3(0, 0, 9)), open = PixelAt(s, Vec3(0, 0, -9));
    EXPECT_GT(grass.g, grass.r + 0.1f) << "grass is green";
    EXPECT_GT(open.g, open.r + 0.1f) << "so is the ground opposite the asphalt";
    EXPECT_GT(dirt.r, dirt.g + 0.08f) << "dirt is brown";
    EXPECT_GT(dirt.g, dirt.b + 0.03f) << "dirt is brown";
    EXPECT_NEAR(asphalt.r, asphalt.g, 0.04f) << "asphalt is grey";
    EXPECT_LT(Brightness(asphalt), Brightness(grass) - 0.1f) << "and dark";
    for (const LogLine& l : Log::Captured()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Details, BlendedGround, ::testing::Values(GroundDetail::Full, GroundDetail::Baked),
                         [](const ::testing::TestParamInfo<GroundDetail>& info) {
                             return info.param == GroundDetail::Full ? "Full" : "Baked";
                         });

}  // namespace
}  // namespace gw::test
