// The windowed host on a real window: what it draws (read back from the framebuffer) and
// how the player's mouse, keys and typing reach the game. Needs a display; ctest's
// window.xvfb runs this program under xvfb-run, and without a display every test here
// says why it was skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/core/Core.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/PlayerSettings.h"
#include "platform/host/WindowHost.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/ui/Ui.h"

namespace gw::test {
namespace {

// Frames are told this much time has passed whatever the clock says, so frame counts below stand
// for game time: 31 frames are 0.517 s, just past the half second within which saved settings are
// taken up, and 120 frames are 2 s.
constexpr double kFrame = 1.0 / 60.0;

// A variable that is set but empty counts as unset, and either one is enough. A name here does not
// prove that a window can be opened, so SetUp still skips when Open fails.
bool HaveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Compares channel by channel and leaves alpha out. The default tolerance of 0.03 is about 7 steps
// of 255, enough for rounding on the way through the framebuffer but far less than the distance
// between the colours below.
bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Color& c) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", c.r, c.g, c.b);
    return text;
}

// These three repeat colours of the "Box" fixture scene, so a change to that scene's background,
// button or panel has to be made here as well.
const Color kSky{0.2f, 0.4f, 0.8f, 1};
const Color kButtonGreen{0.1f, 0.8f, 0.2f, 1};
const Color kPanelYellow{1, 0.9f, 0, 1};

// Gives each test its own window with the "Box" scene running on it. The helpers act from the
// player's side: they queue SDL events, run frames so that the host handles them, then look at
// pixels or at the world. Nothing pushed has an effect until a frame has run.
class WindowTest : public ::testing::Test {
protected:
    // The process-wide state is reset first, so that nothing an earlier test saved, logged or
    // loaded carries over. A skip leaves SetUp at once and GoogleTest then passes over the test
    // body, but TearDown still runs, so it must cope with a window that was never opened or
    // attached.
    void SetUp() override {
        ResetProcessState();
        sdk::Reset();
        Log::SetEcho(false);
        Log::ClearCapture();
        if (!HaveDisplay())
            GTEST_SKIP() << "no display to open a window on (DISPLAY is not set); the ctest 'window.xvfb' "
                            "runs these tests under xvfb-run -a";
        WindowSettings settings;
        settings.audio = false;  // the tests listen to nothing
        settings.vsync = false;
        std::string error;
        if (!window.Open(settings, error)) GTEST_SKIP() << "cannot open a window here: " << error;
        world = std::make_unique<World>();
        world->System<SdkSystem>();
        Assets::SetRoot(std::string(GW_TEST_DIR) + "/fixtures");
        const LoadResult loaded = SceneManager::LoadSceneNow(*world, "Box");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        window.Attach(*world);
        // The test bodies start after three drawn frames, not on the very first one.
        Frames(3);
    }
    void TearDown() override {
        window.Detach();
        Log::SetEcho(true);
    }

    // The window opened again with `settings` (sound and vsync off), the world on it.
    void Reopen(WindowSettings settings) {
        // The world is kept, so whatever a test changed in its objects is still there in the new
        // window. Settings come by value because sound and vsync are forced off here. A failed
        // ASSERT returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        window.Detach();
        settings.audio = false;
        settings.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(settings, error)) << error;
        window.Attach(*world);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window.Frame(kFrame);
    }
    // Runs one more frame and reads that one back, so a change made to a widget just before the
    // call is already in the picture.
    Screenshot Shot() { return window.CaptureFrame(kFrame); }

    // Takes the full path from the root and finds inactive objects too, as the tests of the hidden
    // panel need. A wrong path throws, which GoogleTest reports as a failure of that one test
    // instead of a crash on a null pointer.
    GameObject& Object(const char* path) {
        GameObject* o = world->Find(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    // In screen pixels with y running down, the same as a Screenshot's rows. ASSERT cannot be used
    // in a function that returns a value, so a failure is recorded with the path and the test
    // carries on with whatever is in the rectangle.
    Rect ScreenRectOf(const char* path) {
        Rect r;
        EXPECT_TRUE(UiLayout::ScreenRect(*world, Object(path), r)) << path;
        return r;
    }
    // Takes a world point through the main camera's matrices, divides by w and maps -1..1 to
    // pixels, turning y over because it points up in clip space and down in a screenshot. At
    // 1280x720 a result of (0.5, 0.5) becomes (960, 180). The point must lie in front of the
    // camera, and a main camera must exist.
    Vec2 Project(const Vec3& worldPoint) const {
        const Camera* camera = Camera::main();
        const float aspect = float(Screen::width()) / float(Screen::height());
        const glm::vec4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(worldPoint, 1);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {(ndc.x + 1) * 0.5f * float(Screen::width()), (1 - ndc.y) * 0.5f * float(Screen::height())};
    }
    static Color At(const Screenshot& s, Vec2 p) { return s.At(int(p.x), int(p.y)); }

    // The player's hands, as SDL events.
    static void Push(SDL_Event e) {
        // The timestamp sits at the same place in every kind of SDL event, so it can be set
        // through the common part. SDL copies the event into its queue, so a caller may change its
        // own copy and push it again, as several tests do.
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    void MouseMove(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // The window is looked up for each event because Reopen gives the test a new one, and an
        // ID kept from before would address the old window.
        e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        Push(e);
    }
    // The event carries its own position, so a press or release needs no MouseMove before it and
    // may land somewhere other than where the pointer last was.
    void MouseButton(Vec2 p, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        Push(e);
    }
    // Spreads a click over four frames: one with the pointer over the target, one with the button
    // down, and two after the release, so that whatever the click set off has also been worked
    // through before the caller looks.
    void Click(Vec2 p) {
        MouseMove(p);
        Frames(1);
        MouseButton(p, true);
        Frames(1);
        MouseButton(p, false);
        Frames(2);
    }
    // Pushing an event does not change SDL's own record of which keys are down, so the game sees
    // these keys through the event queue and not through SDL_GetKeyboardState. No modifiers are
    // set; a test that needs Alt builds its event itself.
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
    }
    void TypeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        // SDL's text event holds 32 bytes with the ending zero, and longer text is cut off here.
        // Keep it to 31 bytes, counting an accented letter as two, since a cut could fall in the
        // middle of a character.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        Push(e);
    }

    std::unique_ptr<World> world;  // made before the window, so that it outlives it
    WindowHost window;
};

// ---- What the window draws ----------------------------------------------------------------

TEST_F(WindowTest, DrawsTheSkyTheBoxWhereTheCameraSeesItAndTheWidgets) {
    const Screenshot s = Shot();
    // The sizes are asserted first because this test and others use positions worked out for
    // 1280x720, such as the sky at (640, 86).
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);

    // The sky is the camera's background colour.
    const Vec2 sky(s.width * 0.5f, s.height * 0.12f);
    EXPECT_TRUE(Near(At(s, sky), kSky)) << Describe(At(s, sky));

    // The box lies where the camera's own matrices put it (right of centre), lit red, and
    // nothing is mirrored: the same point on the left is sky.
    const Vec2 box = Project(Vec3(1.5f, 0, -0.5f));
    // Were the box at the centre or left of it, the mirrored point checked below would not tell a
    // flipped picture from a right one.
    ASSERT_GT(box.x, s.width * 0.5f);
    const Color boxColour = At(s, box);
    EXPECT_FALSE(Near(boxColour, kSky, 0.1f)) << Describe(boxColour);
    // Lighting decides the exact shade, so the box is known by its hue: clearly red, and more than
    // twice as red as green.
    EXPECT_GT(boxColour.r, 0.35f);
    EXPECT_GT(boxColour.r, 2 * boxColour.g) << Describe(boxColour);
    EXPECT_TRUE(Near(At(s, Vec2(s.width - box.x, box.y)), kSky)) << "mirrored: " << Describe(At(s, Vec2(s.width - box.x, box.y)));

    // The button's rectangle shows its green image, its label's black letters over it.
    const Rect button = ScreenRectOf("Canvas/Open");
    EXPECT_TRUE(Near(At(s, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << Describe(At(s, Vec2(button.x + 6, button.y + 6)));
    int dark = 0;
    // Counts pixels whose green is under 0.2. The button's own green is 0.8 and the sky's 0.4, so
    // neither is taken for the black letters.
    for (int y = int(button.y); y < int(button.yMax()); ++y)
        for (int x = int(button.x); x < int(button.xMax()); ++x) dark += s.At(x, y).g < 0.2f;
    EXPECT_GT(dark, 200) << "the label 'Open' is drawn over the button";

    // The text "Hello" puts white pixels over the sky inside its rectangle.
    const Rect label = ScreenRectOf("Canvas/Label");
    int white = 0;
    // White needs each channel within 0.1 of 1. The sky's red is 0.2, so a bare background adds
    // nothing to the count.
    for (int y = int(label.y); y < int(label.yMax()); ++y)
        for (int x = int(label.x); x < int(label.xMax()); ++x) white += Near(s.At(x, y), Color(1), 0.1f);
    EXPECT_GT(white, 500);

    // The inactive panel is not drawn.
    EXPECT_FALSE(Object("Canvas/Panel").activeInHierarchy());
    // Works out by hand where the panel's centre would be. The canvas draws two thirds of a pixel
    // to a unit at this size, so a margin of 40 units is 26.7 pixels, and with half the panel's
    // size, 100 by 66, the point is about (1153, 93).
    const Vec2 panelCentre(s.width - 40 * 2.0f / 3.0f - 100, 40 * 2.0f / 3.0f + 66);
    EXPECT_TRUE(Near(At(s, panelCentre), kSky)) << Describe(At(s, panelCentre));
}

// A widget over the whole screen: see-through, the scene shows under it; opaque, it is
// all that shows of what lies under it, while the widgets after it still draw over it.
TEST_F(WindowTest, AWidgetOverTheWholeScreenHidesTheSceneOnlyWhenOpaque) {
    GameObject& cover = Object("Canvas/Cover");
    Image& image = *cover.GetComponent<Image>();
    cover.SetActive(true);
    const Vec2 box = Project(Vec3(1.5f, 0, -0.5f));
    const Vec2 sky(1280 * 0.5f, 720 * 0.12f);
    const Rect button = ScreenRectOf("Canvas/Open");
    const Vec2 inButton(button.x + 6, button.y + 6);

    // Half grey at half opacity adds 0.25 to half of what lies under it, so the sky (0.2, 0.4,
    // 0.8) should come out as (0.35, 0.45, 0.65).
    image.color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    Screenshot s = Shot();
    EXPECT_TRUE(Near(At(s, sky), kSky * 0.5f + Color(0.25f), 0.05f)) << Describe(At(s, sky));
    // The grey raises red and green alike and halves the gap between them, so the test for twice
    // as much red does not fit here: a box of red 0.5 and green 0.1 would show as 0.5 and 0.3. A
    // lead of 0.1 is asked for instead.
    EXPECT_GT(At(s, box).r, At(s, box).g + 0.1f) << "the red box shows through: " << Describe(At(s, box));

    image.color = Color(0.5f, 0.5f, 0.5f, 1);
    s = Shot();
    EXPECT_TRUE(Near(At(s, sky), Color(0.5f))) << Describe(At(s, sky));
    EXPECT_TRUE(Near(At(s, box), Color(0.5f))) << "the scene is hidden: " << Describe(At(s, box));
    EXPECT_TRUE(Near(At(s, inButton), kButtonGreen)) << "a later widget is drawn over it: " << Describe(At(s, inButton));

    // The image is still opaque and its rectangle still spans the screen, yet it no longer covers
    // everything, so the scene must not be left out. The sample at x = 1152 lies in the half the
    // fill leaves open.
    image.fillAmount = 0.5f;  // half of it: the scene shows on the other half
    s = Shot();
    EXPECT_TRUE(Near(At(s, Vec2(1280 * 0.9f, 720 * 0.12f)), kSky)) << Describe(At(s, Vec2(1280 * 0.9f, 720 * 0.12f)));
}

// A see-through picture over the whole screen under every other widget (a menu's tint) is
// laid over the scene's own picture by the scene renderer, before the picture is stretched
// onto the screen. The screen must look as when the widgets draw it over the stretched
// picture, which they still do when anything is drawn before it (here a dot on a canvas
// underneath): stretched, smoothed, at full scale, and with no scene at all.
TEST_F(WindowTest, ASeeThroughPictureOverTheWholeScreenLooksAsWhenTheWidgetsDrawIt) {
    GameObject& cover = Object("Canvas/Cover");
    Image& image = *cover.GetComponent<Image>();
    // A gradient shows a picture that is flipped, shifted or stretched differently on the two
    // paths, which a flat tint would hide.
    image.sprite = Sprite::Find("gradient:#ff8000:#00ffff");
    image.color = Color(1, 1, 1, 0.4f);
    cover.SetActive(true);
    // The dot's canvas draws first: with it, the picture is the widgets' to draw.
    GameObject& under = world->CreateObject("Under");
    // Order -1 puts this canvas before the one with the cover. Switching it on and off is what
    // moves the tint between the two ways of drawing it, with the rest of the scene unchanged.
    under.AddComponent<Canvas>().sortingOrder = -1;
    GameObject& dot = world->CreateObject("Dot", &under.transform());
    auto& place = dot.AddComponent<RectTransform>();
    place.anchorMin = place.anchorMax = place.pivot = Vec2(0);
    place.sizeDelta = Vec2(2);
    dot.AddComponent<Image>().color = Color(0, 0, 0, 1);
    // Measured while the dot's canvas is active. The rectangle serves for each case below because
    // the window is reopened at the same size and only the scene's resolution differs.
    const Rect dotRect = ScreenRectOf("Under/Dot");
    // One way for the scene to reach the screen. Where msaa is not zero, aa is not passed on at
    // all, because even an explicit Off would win and turn the multisampling off. With camera
    // false there is no scene and the tint lies over black.
    struct Case {
        const char* what;
        float scale;
        AntiAliasing aa;
        int msaa;
        bool camera;
    };
    const Case cases[] = {
        {"stretched", 0.75f, AntiAliasing::Off, 0, true},        {"smoothed", 0.75f, AntiAliasing::Fxaa, 0, true},
        {"full scale", 1.0f, AntiAliasing::Off, 0, true},        {"multisampled", 0.75f, AntiAliasing::Off, 4, true},
        {"multisampled, full scale", 1.0f, AntiAliasing::Off, 4, true}, {"no scene", 0.75f, AntiAliasing::Off, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings;
        settings.renderScale = c.scale;
        if (c.msaa) settings.msaa = c.msaa;  // (an edge smoothing set wins over it)
        else settings.antiAliasing = c.aa;
        ASSERT_NO_FATAL_FAILURE(Reopen(settings));
        Object("Camera").SetActive(c.camera);
        under.SetActive(true);
        Frames(2);
        const Screenshot byWidgets = Shot();
        under.SetActive(false);
        Frames(2);
        const Screenshot byScene = Shot();
        ASSERT_EQ(byScene.width, byWidgets.width);
        int differ = 0, worst = 0;
        for (int y = 0; y < byScene.height; ++y)
            for (int x = 0; x < byScene.width; ++x) {
                // The dot is in one picture and not in the other, so its pixels are left out,
                // judged by their centres, hence the added half.
                if (dotRect.Contains(Vec2(float(x) + 0.5f, float(y) + 0.5f))) continue;
                for (int k = 0; k < 3; ++k) {
                    // Four bytes to a pixel, row after row, with alpha skipped. For x = 2, y = 1
                    // and green at a width of 1280 this is (1280 + 2) * 4 + 1 = 5129.
                    const size_t i = (size_t(y) * size_t(byScene.width) + size_t(x)) * 4 + size_t(k);
                    const int d = std::abs(int(byScene.rgba[i]) - int(byWidgets.rgba[i]));
                    worst = std::max(worst, d);
                    differ += d > 3;
                }
            }
        EXPECT_LE(worst, 6) << "the tint drawn under the stretch shows";
        // At 1280x720 this lets 921 of some 2.76 million channels be more than 3 steps apart, and
        // the check above keeps even those within 6. Small rounding differences between the two
        // paths pass; a visible seam or shift does not.
        EXPECT_LE(differ, byScene.width * byScene.height / 1000) << "channels more than 3 of 255 apart";
        // The tint itself: orange at the top, cyan at the bottom, over the sky or black.
        const Color top = At(byScene, Vec2(640, 20)), bottom = At(byScene, Vec2(640, 700));
        // Two pictures that both lack the tint would agree perfectly, so the tint itself is looked
        // for. Over black at 0.4 opacity, red is about 0.4 at the top and near 0 at the bottom,
        // while green goes from about 0.2 up to 0.4.
        EXPECT_GT(top.r, bottom.r + 0.2f) << Describe(top) << " over " << Describe(bottom);
        EXPECT_GT(bottom.g, top.g + 0.1f) << Describe(top) << " over " << Describe(bottom);
    }
    Object("Camera").SetActive(true);
}

// An opaque control's shadow is filled only where the control leaves it showing: along
// its bottom and right edges, round its corners. The button must look as one a shade
// short of opaque, whose shadow is filled all under it, at every pixel round it.
TEST_F(WindowTest, AnOpaqueControlsShadowShowsAsWhenItIsFilledAllUnderIt) {
    Image& image = *Object("Canvas/Open").GetComponent<Image>();
    const Rect r = ScreenRectOf("Canvas/Open");
    const Screenshot opaque = Shot();
    // The highest 8-bit alpha short of opaque. It sends the button down the other path yet can
    // shift a colour by only about one step of 255, which is why a difference of 2 is allowed
    // below.
    image.color.a = 254.0f / 255.0f;
    Frames(1);
    const Screenshot underAll = Shot();
    int worst = 0, wx = 0, wy = 0;
    // The margin of 12 pixels takes in the shadow that falls outside the button. The index is not
    // clamped, so the button must stay at least that far from the window's edges.
    for (int y = int(r.y) - 12; y < int(r.yMax()) + 12; ++y)
        for (int x = int(r.x) - 12; x < int(r.xMax()) + 12; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t i = (size_t(y) * size_t(opaque.width) + size_t(x)) * 4 + size_t(k);
                // Keeps the largest difference together with its place, so that a failure says
                // which edge or corner is wrong.
                if (const int d = std::abs(int(opaque.rgba[i]) - int(underAll.rgba[i])); d > worst) worst = d, wx = x, wy = y;
            }
    EXPECT_LE(worst, 2) << "at " << wx << ", " << wy << " (the button spans " << r.x << ".." << r.xMax() << ", " << r.y
                        << ".." << r.yMax() << ")";
}

// A picture drawn much smaller than it is shows its smaller copies: a fine red and blue
// checker at a tenth of its size is their average, purple, with no level left out.
TEST_F(WindowTest, APictureDrawnSmallShowsTheAverageOfItsPixels) {
    GameObject& panel = Object("Canvas/Panel");
    panel.GetComponent<RectTransform>()->sizeDelta = Vec2(9, 9);  // 6 x 6 pixels at 1280 x 720
    panel.GetComponent<Image>()->color = Color(1);
    panel.GetComponent<Image>()->sprite = Sprite::Find("checker:#ff0000:#0000ff:32");
    panel.SetActive(true);
    const Screenshot s = Shot();
    const Color c = At(s, ScreenRectOf("Canvas/Panel").center());
    // Red (1, 0, 0) and blue (0, 0, 1) average to (0.5, 0, 0.5). A sample taken from a single cell
    // would be 0.5 off in two channels. The average is of the stored values: mixed in linear
    // light, red and blue would each come out near 0.74 and fail.
    EXPECT_TRUE(Near(c, Color(0.5f, 0, 0.5f, 1), 0.08f)) << Describe(c);
}

// With multisampling asked for, or the scene drawn at a smaller resolution, the scene goes
// through an off-screen framebuffer and is resolved and stretched onto the screen: the
// picture is the same, edges and softness aside, and the widgets over it are unchanged.
// So it is with the edge smoothing pass, which reads the off-screen picture as a texture.
TEST_F(WindowTest, OffScreenTheSceneIsDrawnAsOnScreen) {
    struct Case {
        int msaa;
        float scale;
    };
    // Uses EXPECT throughout, so one bad picture reports each thing wrong with it and the
    // remaining cases still run. The points lie inside the sky, the box and the button, away from
    // edges that a lower resolution softens.
    const auto check = [&](const Screenshot& s) {
        EXPECT_EQ(s.width, 1280) << "the screen keeps its size";
        EXPECT_TRUE(Near(At(s, Vec2(640, 86)), kSky)) << Describe(At(s, Vec2(640, 86)));
        const Color boxColour = At(s, Project(Vec3(1.5f, 0, -0.5f)));
        EXPECT_GT(boxColour.r, 2 * boxColour.g) << Describe(boxColour);
        const Rect button = ScreenRectOf("Canvas/Open");
        EXPECT_TRUE(Near(At(s, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << "widgets over it";
    };
    // Multisampling and a smaller scale are tried apart and together. At 0.25 the scene is drawn
    // at just 320x180 and stretched four times each way, while the widgets must stay sharp at the
    // window's size.
    for (const Case c : {Case{4, 1.0f}, Case{0, 0.5f}, Case{4, 0.7f}, Case{0, 0.25f}}) {
        SCOPED_TRACE("msaa " + std::to_string(c.msaa) + ", scale " + std::to_string(c.scale));
        WindowSettings settings;
        settings.msaa = c.msaa;
        settings.renderScale = c.scale;
        ASSERT_NO_FATAL_FAILURE(Reopen(settings));
        Frames(2);
        check(Shot());
        if (c.msaa == 0) {
            SCOPED_TRACE("with the edge smoothing pass");
            // Switched on in the running window, without opening it again. The returned mode is
            // compared with the one asked for, so a refusal ends the test here instead of passing
            // with the pass turned off.
            ASSERT_EQ(window.SetAntiAliasing(AntiAliasing::Fxaa), AntiAliasing::Fxaa);
            Frames(2);
            check(Shot());
        }
    }
}

// The edge smoothing pass blends across the scene's edges and leaves the rest as it was:
// a few pixels along the box's outline change, away from edges the picture is the same,
// and the widgets over the scene are untouched.
TEST_F(WindowTest, EdgeSmoothingBlendsOnlyTheSceneEdges) {
    window.Detach();
    WindowSettings settings;
    settings.audio = false;
    settings.vsync = false;
    // Full scale and an explicit Off give a first picture with hard edges. Any stretching would
    // already soften the outline and leave less for the smoothing to change.
    settings.renderScale = 1;
    settings.antiAliasing = AntiAliasing::Off;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    window.Attach(*world);
    Frames(2);
    const Screenshot plain = Shot();
    ASSERT_EQ(window.SetAntiAliasing(AntiAliasing::Fxaa), AntiAliasing::Fxaa);
    Frames(2);
    const Screenshot smooth = Shot();
    ASSERT_EQ(smooth.width, plain.width);
    ASSERT_EQ(smooth.height, plain.height);

    size_t changed = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
            if (!Near(plain.At(x, y), smooth.At(x, y), 0.02f)) ++changed;
    // The two bounds work as a pair: more than 20 changed pixels shows the pass did something, and
    // fewer than a fiftieth, 18,432 of 921,600, shows it did not blur the whole picture.
    EXPECT_GT(changed, 20u) << "the box's outline is blended";
    EXPECT_LT(changed, size_t(plain.width) * size_t(plain.height) / 50) << "and little else";

    const Vec2 box = Project(Vec3(1.5f, 0, -0.5f));
    EXPECT_TRUE(Near(At(smooth, box), At(plain, box), 0.01f)) << Describe(At(smooth, box));
    EXPECT_TRUE(Near(At(smooth, Vec2(640, 86)), kSky)) << Describe(At(smooth, Vec2(640, 86)));
    const Rect button = ScreenRectOf("Canvas/Open");
    EXPECT_TRUE(Near(At(smooth, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << "widgets over it";

    EXPECT_EQ(window.SetAntiAliasing(AntiAliasing::Off), AntiAliasing::Off);
    Frames(2);
    const Screenshot again = Shot();
    EXPECT_TRUE(Near(At(again, box), At(plain, box), 0.01f)) << "switched off again";
}

TEST_F(WindowTest, TheScreenFollowsTheWindowSize) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 600);
    // A window system may carry out a resize some time after it was asked, so this waits up to 60
    // frames and stops as soon as the new width arrives. If it never does, the checks after it
    // fail.
    for (int i = 0; i < 60 && Screen::width() != 960; ++i) Frames(1);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 600);
    const Screenshot s = Shot();
    EXPECT_EQ(s.width, 960);
    // Widgets are laid out for the new size: the button's image is where the layout says.
    const Rect button = ScreenRectOf("Canvas/Open");
    EXPECT_TRUE(Near(At(s, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << Describe(At(s, Vec2(button.x + 6, button.y + 6)));
    EXPECT_EQ(ads::Network::Instance().Screen().widthPixels, 960) << "banners are laid out on the window";
    // The density follows the height: 600 / 720 is 0.833, while the width's ratio would be 960 /
    // 1280 = 0.75.
    EXPECT_FLOAT_EQ(ads::Network::Instance().Screen().density, 600.0f / 720.0f) << "and scale with it";
}

// ---- The player's input ------------------------------------------------------------------

TEST_F(WindowTest, AClickOnTheButtonRunsItsBindingAndTheResultIsDrawn) {
    // The centre is where the label is drawn, so this also shows that the text over the button
    // does not keep the press from it.
    Click(ScreenRectOf("Canvas/Open").center());
    EXPECT_TRUE(Object("Canvas/Panel").activeInHierarchy());
    const Screenshot s = Shot();
    const Rect panel = ScreenRectOf("Canvas/Panel");
    EXPECT_TRUE(Near(At(s, panel.center()), kPanelYellow)) << Describe(At(s, panel.center()));
}

TEST_F(WindowTest, APressThatSlidesOffTheButtonBeforeReleaseDoesNotClick) {
    const Rect button = ScreenRectOf("Canvas/Open");
    MouseButton(button.center(), true);
    Frames(1);
    // The move and the release are both queued before the next frame, so the host must take them
    // in order and judge the release by where it happened, not by where the press began.
    MouseMove(Vec2(button.xMax() + 200, button.center().y));
    MouseButton(Vec2(button.xMax() + 200, button.center().y), false);
    Frames(2);
    EXPECT_FALSE(Object("Canvas/Panel").activeInHierarchy());
}

// Pairs a physical key, as SDL reports it, with the name under which the game asks for that key.
struct KeyCase {
    SDL_Scancode code;
    const char* name;
};

// GoogleTest finds this by its argument's type and prints the key's name in messages; without it
// the struct would be shown as raw bytes.
void PrintTo(const KeyCase& k, std::ostream* out) { *out << k.name; }

class WindowKeys : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, AKeyIsDownBetweenItsPressAndItsRelease) {
    Key(GetParam().code, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(GetParam().name));
    Key(GetParam().code, false);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(GetParam().name));
}

// The last argument turns each key's name into the test's name, so names added here must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys,
                         ::testing::Values(KeyCase{SDL_SCANCODE_W, "W"}, KeyCase{SDL_SCANCODE_D, "D"},
                                           KeyCase{SDL_SCANCODE_UP, "Up"}, KeyCase{SDL_SCANCODE_LEFT, "Left"},
                                           KeyCase{SDL_SCANCODE_SPACE, "Space"}, KeyCase{SDL_SCANCODE_H, "H"},
                                           KeyCase{SDL_SCANCODE_ESCAPE, "Escape"}, KeyCase{SDL_SCANCODE_3, "3"}),
                         [](const auto& info) { return std::string(info.param.name == std::string("3") ? "Digit3" : info.param.name); });

TEST_F(WindowTest, LosingFocusLetsGoOfHeldKeys) {
    Key(SDL_SCANCODE_W, true);
    Frames(1);
    ASSERT_TRUE(Input::GetKey("W"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Push(e);
    Frames(1);
    EXPECT_FALSE(Input::GetKey("W")) << "a key released while the window was away would stay down";
    // With sound turned off in the settings the host uses the silent backend, which remembers its
    // volume. The cast is to a reference, so any other backend throws and fails the test here.
    auto& sound = dynamic_cast<SilentAudioBackend&>(Audio::Backend());
    EXPECT_EQ(sound.masterVolume(), 0) << "the game is silent while the player is elsewhere";
    // Two volumes are kept apart: the backend's master goes to 0 with the focus and back to 1,
    // while the listener's, which belongs to the game, never moves. A host that used the
    // listener's volume for this would overwrite the player's setting.
    EXPECT_EQ(AudioListener::volume(), 1) << "the game's own volume is left as it is";
    EXPECT_FALSE(world->ApplicationPaused()) << "an Alt+Tab is no trip to the background";
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    Frames(1);
    EXPECT_EQ(sound.masterVolume(), 1);
}

TEST_F(WindowTest, F11AndAltEnterToggleFullScreenAndReachNoGame) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    // SDL's desktop full-screen flag contains the bit of ordinary full screen too, so a nonzero
    // result means either kind.
    const auto full = [&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    // Press and release arrive within one frame, so the toggle has to come from the press event; a
    // host that only looked at which keys are down at the end of the frame would miss it.
    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_F11, false);
    Frames(2);
    EXPECT_TRUE(full());
    // Built by hand because Key sets no modifier. The event names just the scancode and the left
    // Alt.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    Push(e);
    e.type = SDL_KEYUP;
    Push(e);
    Frames(2);
    EXPECT_FALSE(full());
    EXPECT_FALSE(Input::GetKey("Return")) << "Alt+Enter is the window's";
    // The default of -1 tells a value that was never saved from the 0 that leaving full screen
    // should have written.
    EXPECT_EQ(PlayerPrefs::GetInt(DisplayKeys::Fullscreen, -1), 0) << "and the settings keep what it did";
}

TEST_F(WindowTest, TheSavedFullScreenSettingIsAppliedWithinHalfASecond) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    const auto full = [&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    PlayerPrefs::SetInt(DisplayKeys::Fullscreen, 1);
    PlayerPrefs::SetInt(DisplayKeys::ShowFps, 1);
    // Saved settings are looked at from time to time and not each frame; 31 frames are just enough
    // to be sure that one such look has happened.
    Frames(31);
    EXPECT_TRUE(full());
    PlayerPrefs::SetInt(DisplayKeys::Fullscreen, 0);
    PlayerPrefs::SetInt(DisplayKeys::ShowFps, 0);
    Frames(31);
    EXPECT_FALSE(full());
}

TEST_F(WindowTest, TheSavedPictureSettingsApplyWhileTheGameRuns) {
    PlayerPrefs::SetString(DisplayKeys::Shadows, "high");
    PlayerPrefs::SetString(DisplayKeys::AntiAliasing, "msaa2");
    PlayerPrefs::SetFloat(DisplayKeys::RenderScale, 0.5f);
    Frames(31);
    EXPECT_EQ(window.Picture().shadows, ShadowQuality::High);
    EXPECT_EQ(SamplesOf(window.Picture().antiAliasing), 2);
    EXPECT_FLOAT_EQ(window.Picture().scale, 0.5f);
    PlayerPrefs::SetString(DisplayKeys::Shadows, "off");
    PlayerPrefs::SetString(DisplayKeys::AntiAliasing, "off");
    PlayerPrefs::SetFloat(DisplayKeys::RenderScale, 1);
    Frames(31);
    // Going back is checked as well as going there, with different values for each of the three
    // settings, so a setting that is applied once and then stuck would show.
    EXPECT_EQ(window.Picture().shadows, ShadowQuality::Off);
    EXPECT_EQ(SamplesOf(window.Picture().antiAliasing), 0);
    EXPECT_FLOAT_EQ(window.Picture().scale, 1.0f);
    Log::ClearCapture();
    PlayerPrefs::SetString(DisplayKeys::AntiAliasing, "fxaa9");
    // 62 frames are a little over a second, so the bad value is met at least twice. A count of
    // exactly one shows that the complaint is not repeated at each look. The capture was cleared
    // before, so older lines do not count.
    Frames(62);
    EXPECT_EQ(Log::CountContaining("no anti-aliasing 'fxaa9'"), 1) << "told once, and the picture stays";
    EXPECT_EQ(SamplesOf(window.Picture().antiAliasing), 0);
}

TEST_F(WindowTest, WhatTheCommandLineChoseWinsOverTheSavedPictureSettingsForTheRun) {
    // Saved before the window is opened again, so that Open already meets both the saved choice
    // and the one given in the settings.
    PlayerPrefs::SetString(DisplayKeys::Shadows, "high");
    PlayerPrefs::SetString(DisplayKeys::AntiAliasing, "msaa4");
    PlayerPrefs::SetFloat(DisplayKeys::RenderScale, 0.5f);
    window.Detach();
    WindowSettings settings;
    settings.audio = false;
    settings.vsync = false;
    settings.shadows = ShadowQuality::Off;  // --shadows off --msaa 0 --render-scale 0.8
    settings.msaa = 0;
    settings.renderScale = 0.8f;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    window.Attach(*world);
    // Long enough for the saved settings to be looked at again while the game runs. The given
    // values must survive that look too, and not just the opening.
    Frames(31);
    EXPECT_EQ(window.Picture().shadows, ShadowQuality::Off);
    EXPECT_EQ(SamplesOf(window.Picture().antiAliasing), 0);
    EXPECT_FLOAT_EQ(window.Picture().scale, 0.8f);
    EXPECT_EQ(PlayerPrefs::GetString(DisplayKeys::Shadows, ""), "high") << "the saved choice is kept for later runs";
}

TEST_F(WindowTest, TypingIntoAnInputFieldKeepsItsLimitAndEndsWithReturn) {
    Click(ScreenRectOf("Canvas/Name").center());
    // The field's text goes "Anaxx", then "Ana" after two backspaces, then "Anaïs lo" once the
    // limit of eight characters cuts the rest. The limit counts characters, not bytes: in UTF-8
    // that text is nine bytes long. The events up to W are handled in one frame, in the order they
    // were pushed.
    TypeText("Anaxx");
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_BACKSPACE, false);
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_BACKSPACE, false);
    TypeText("ïs longer than the limit");
    Key(SDL_SCANCODE_W, true);  // typing, not driving
    Frames(1);
    EXPECT_FALSE(Input::GetKey("W"));
    auto* field = Object("Canvas/Name").GetComponent<InputField>();
    EXPECT_EQ(field->text(), "") << "the field gets the text when typing ends";
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_RETURN, true);
    Frames(2);
    EXPECT_EQ(field->text(), "Anaïs lo") << "eight characters, the ï counting as one";
}

TEST_F(WindowTest, EscapeLeavesTheFieldAsItWas) {
    // The field starts out empty, so an empty text at the end means that "Bob" was thrown away and
    // not taken over as Return would have done.
    Click(ScreenRectOf("Canvas/Name").center());
    TypeText("Bob");
    Key(SDL_SCANCODE_ESCAPE, true);
    Frames(2);
    EXPECT_EQ(Object("Canvas/Name").GetComponent<InputField>()->text(), "");
    EXPECT_FALSE(Input::GetKey("Escape")) << "the Escape that ended typing is not the game's";
}

TEST_F(WindowTest, DraggingTheSliderSetsItsValue) {
    const Rect r = ScreenRectOf("Canvas/Volume");
    const float y = r.center().y;
    MouseMove(Vec2(r.x + r.width * 0.25f, y));
    MouseButton(Vec2(r.x + r.width * 0.25f, y), true);
    Frames(2);
    auto* slider = Object("Canvas/Volume").GetComponent<Slider>();
    // The press alone moves the slider to the pointer, without first taking hold of its handle.
    // The tolerance covers the pointer's position being cut to whole pixels.
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    MouseMove(Vec2(r.x + r.width * 0.75f, y));
    Frames(1);
    MouseMove(Vec2(r.xMax() + 300, y));  // past the end: the value stops at its maximum
    // Let go 300 pixels beyond the slider's end. The drag stays with the slider that took the
    // press, so the value still follows the pointer and is held to 1.
    MouseButton(Vec2(r.xMax() + 300, y), false);
    Frames(2);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(WindowTest, DraggingOnTheJoysticksBaseWorksTheStickUntilLetGo) {
    GameObject& ui = world->CreateObject("ManUi", &Object("Canvas").transform());
    auto& fill = ui.AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch this object over the whole canvas, so
    // the joystick's place below is counted from the canvas's own lower left corner.
    fill.anchorMin = Vec2(0);
    fill.anchorMax = Vec2(1);
    fill.sizeDelta = Vec2(0);
    auto& touch = ui.AddComponent<TouchControlCanvas>();
    GameObject& base = world->CreateObject("Joystick", &ui.transform());
    auto& place = base.AddComponent<RectTransform>();
    place.anchorMin = place.anchorMax = Vec2(0);
    place.anchoredPosition = Vec2(240, 240);
    place.sizeDelta = Vec2(320, 320);
    base.AddComponent<Image>();
    touch.joystick = base.GetRef<RectTransform>();
    Frames(1);
    const Rect r = ScreenRectOf("Canvas/ManUi/Joystick");
    // One pixel inside the right edge, so the press still lands on the base. At 1280x720 the base
    // is about 213 pixels wide, which makes the push 105.7 / 106.7 = 0.99, within the tolerance of
    // full.
    const Vec2 right(r.xMax() - 1, r.center().y);
    MouseMove(right);
    MouseButton(right, true);
    Frames(2);
    EXPECT_NEAR(touch.Walking().x, 1.0f, 0.02f);
    EXPECT_NEAR(touch.Walking().y, 0.0f, 0.02f);
    // A quarter of the height from the top is halfway between the middle and the upper edge, hence
    // a push of 0.5 forward.
    const Vec2 up(r.center().x, r.y + r.height * 0.25f);  // screen y runs down: forward
    MouseMove(up);
    Frames(1);
    EXPECT_NEAR(touch.Walking().x, 0.0f, 0.02f);
    EXPECT_NEAR(touch.Walking().y, 0.5f, 0.02f);
    MouseButton(up, false);
    Frames(2);
    EXPECT_EQ(touch.Walking(), Vec2(0)) << "let go: the stick is back in the middle";
}

TEST_F(WindowTest, AFingerTapOnTheButtonClicksIt) {
    const Rect button = ScreenRectOf("Canvas/Open");
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's
    // pixels. The release reuses the same event, so it has the same finger and place, as a tap
    // needs.
    e.tfinger.x = button.center().x / float(Screen::width());
    e.tfinger.y = button.center().y / float(Screen::height());
    Push(e);
    Frames(1);
    e.type = SDL_FINGERUP;
    Push(e);
    Frames(2);
    EXPECT_TRUE(Object("Canvas/Panel").activeInHierarchy());
}

TEST_F(WindowTest, MinimisingSendsTheGameToTheBackgroundAndRestoringBringsItBack) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    // The pushed event only tells the host that the window was minimised; the real window stays as
    // it is. Unlike losing the focus, this must pause the application.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    Frames(1);
    EXPECT_TRUE(world->ApplicationPaused());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(e);
    Frames(1);
    EXPECT_FALSE(world->ApplicationPaused());
}

TEST_F(WindowTest, AGameControllerSteersWithItsSticksAndItsButtonsWorkTheirActions) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual game controller here: " << SDL_GetError();
    // The test keeps its own handle to the virtual device, through which it moves the sticks and
    // presses the buttons; the host opens the same device for itself.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Frames(2);  // the host opens the controller it was told about
    // A stick's raw range is lopsided, -32768 to 32767, yet both ends must read as exactly 1 in
    // size. SDL's y axis grows downwards, so the lowest raw value is full forward and has to
    // arrive as +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("LookX"), -1.0f) << "the right stick looks";
    EXPECT_TRUE(Controls::Held(Action::Handbrake)) << "A is the hand brake";
    EXPECT_TRUE(Controls::Held(Action::Throttle)) << "the pad's up is the throttle";
    EXPECT_FALSE(Controls::Held(Action::Horn));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    Frames(2);
    EXPECT_FALSE(Controls::Held(Action::Handbrake));

    // Remapped, the button works its new action and the old one takes the swapped button.
    ASSERT_TRUE(Controls::Assign(Action::Horn, kKeySlots, "A"));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Frames(2);
    EXPECT_TRUE(Controls::Held(Action::Horn));
    EXPECT_FALSE(Controls::Held(Action::Handbrake));
    EXPECT_EQ(Controls::Of(Action::Handbrake).pad, "X");

    // The stick is still pushed over and A still held when the device goes, so the zero axis and
    // the released horn below can only come from the host letting go of them itself.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "an unplugged controller lets go";
    EXPECT_FALSE(Controls::Held(Action::Horn));
}

// ---- The SDKs on screen --------------------------------------------------------------------

TEST_F(WindowTest, AFullScreenAdCoversTheGameTakesItsClicksAndClosesFromItsButton) {
    std::shared_ptr<ads::InterstitialAd> ad;
    ads::InterstitialAd::Load("ca-app-pub-3940256099942544/1033173712", ads::AdRequest{},
                              [&](std::shared_ptr<ads::InterstitialAd> loaded, auto) { ad = loaded; });
    // The ad arrives through the callback on some later frame, so frames have to run while
    // waiting; the limit of 120 keeps a failed load from hanging the test.
    for (int i = 0; i < 120 && !ad; ++i) Frames(1);
    ASSERT_TRUE(ad) << "the test ad did not load";
    ad->Show();
    Frames(3);
    ASSERT_TRUE(ads::Network::Instance().Snapshot().fullScreen);

    const Screenshot s = Shot();
    const Rect button = ScreenRectOf("Canvas/Open");
    EXPECT_FALSE(Near(At(s, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << "the ad lies over the widgets";
    EXPECT_FALSE(Near(At(s, Vec2(s.width * 0.5f, s.height * 0.12f)), kSky, 0.1f)) << "the ad lies over the scene";

    // Clicks exactly where the game's button lies under the ad. Had the press gone through, the
    // panel would have opened.
    Click(button.center());
    EXPECT_FALSE(Object("Canvas/Panel").activeInHierarchy()) << "a press on the ad is not the game's";

    Frames(60);  // windowed, an ad waits for the player however long it is on screen
    ASSERT_TRUE(ads::Network::Instance().Snapshot().fullScreen);
    // Gives the place of a named button in the overlay, or nothing when no such button is on
    // screen, so it is asserted before it is used.
    const std::optional<Rect> close = window.OverlayButton("ad.close");
    ASSERT_TRUE(close);
    Click(close->center());
    Frames(2);
    EXPECT_FALSE(ads::Network::Instance().Snapshot().fullScreen);
    const Screenshot after = Shot();
    EXPECT_TRUE(Near(At(after, Vec2(button.x + 6, button.y + 6)), kButtonGreen)) << "the game shows again";
}

TEST_F(WindowTest, ABannerIsDrawnAtItsPlaceAndLabelled) {
    ads::Network::Instance().Initialize([](const auto&) {});
    auto banner = ads::BannerView::Create("ca-app-pub-3940256099942544/6300978111", ads::AdSize::Banner, ads::AdPosition::Bottom);
    banner->LoadAd(ads::AdRequest{});
    for (int i = 0; i < 120 && !banner->IsOnScreen(); ++i) Frames(1);
    ASSERT_TRUE(banner->IsOnScreen());
    // Describes the banners as the network holds them at this moment. It is a picture of the
    // state, so it is taken after the banner is on screen and again after anything that resizes
    // it; at(0) throws if there is none.
    const ads::BannerSnapshot b = ads::Network::Instance().Snapshot().banners.at(0);
    const Screenshot s = Shot();
    EXPECT_EQ(b.yPixels + b.heightPixels, s.height) << "at the bottom";
    const Color inside = s.At(b.xPixels + 4, b.yPixels + 4);
    EXPECT_TRUE(Near(inside, Color(246 / 255.f, 246 / 255.f, 240 / 255.f, 1))) << Describe(inside);
    int ink = 0;
    // Counts dark pixels as lettering. The banner's background has a red of 246 / 255, about 0.96,
    // so a banner without its label would come nowhere near the threshold of 0.3.
    for (int y = b.yPixels; y < b.yPixels + b.heightPixels; ++y)
        for (int x = b.xPixels; x < b.xPixels + b.widthPixels; ++x) ink += s.At(x, y).r < 0.3f;
    EXPECT_GT(ink, 100) << "the banner carries its label";
}

TEST_F(WindowTest, ARectangleBannerIsItsSizeInPixelsAndAPressOnItReachesTheGame) {
    ads::Network::Instance().Initialize([](const auto&) {});
    auto banner = ads::BannerView::Create("ca-app-pub-3940256099942544/6300978111", ads::AdSize::MediumRectangle,
                                          ads::AdPosition::BottomLeft);
    banner->LoadAd(ads::AdRequest{});
    for (int i = 0; i < 120 && !banner->IsOnScreen(); ++i) Frames(1);
    ASSERT_TRUE(banner->IsOnScreen());
    const ads::BannerSnapshot b = ads::Network::Instance().Snapshot().banners.at(0);
    EXPECT_EQ(b.widthPixels, 300) << "a desktop window of 1280x720 draws a dp as a pixel";
    EXPECT_EQ(b.heightPixels, 250);
    // Should a banner ever lie over a control, the control still takes the press.
    const Vec2 button = ScreenRectOf("Canvas/Open").center();
    // Makes sure that the banner really covers the button's centre; if the layout changed and they
    // no longer overlapped, the click below would prove nothing.
    ASSERT_TRUE(Rect(float(b.xPixels), float(b.yPixels), 300, 250).Contains(button));
    Click(button);
    EXPECT_TRUE(Object("Canvas/Panel").activeInHierarchy());

    // A smaller UI scale draws the widgets and the banners smaller alike, within half a second.
    const Rect before = ScreenRectOf("Canvas/Open");
    PlayerSettings::SetUiScale(0.7f);
    Frames(31);
    const ads::BannerSnapshot small = ads::Network::Instance().Snapshot().banners.at(0);
    // 300 * 0.7 is 210 and 250 * 0.7 is 175. The button is checked by its width alone, with a
    // pixel to spare for rounding.
    EXPECT_EQ(small.widthPixels, 210);
    EXPECT_EQ(small.heightPixels, 175);
    EXPECT_NEAR(ScreenRectOf("Canvas/Open").width, before.width * 0.7f, 1.0f);
}

TEST_F(WindowTest, TheConsentFormWaitsForThePlayerAndTakesTheAnswerClicked) {
    auto& consentService = consent::ConsentService::Instance();
    consent::ConsentSettings settings;
    settings.required = true;
    consentService.Configure(settings);
    bool updated = false, dismissed = false;
    // The order matters: the requirement is configured first, the update then learns of it, and
    // only after its callback has run is the form asked for.
    consentService.Update(consent::ConsentRequestParameters{}, [&](auto) { updated = true; });
    for (int i = 0; i < 60 && !updated; ++i) Frames(1);
    ASSERT_TRUE(updated);
    consentService.LoadAndShowIfRequired([&](auto) { dismissed = true; });
    Frames(120);
    ASSERT_TRUE(consentService.Pending()) << "windowed, the form waits for an answer";
    EXPECT_FALSE(dismissed);

    const Screenshot s = Shot();
    const Color dimmed = At(s, Vec2(s.width * 0.5f, s.height * 0.05f));
    // The sky's blue is 0.8, so the strip near the top must have fallen below 0.48.
    EXPECT_LT(dimmed.b, kSky.b * 0.6f) << "the game is dimmed under the form: " << Describe(dimmed);

    const std::optional<Rect> decline = window.OverlayButton("consent.decline");
    ASSERT_TRUE(decline);
    Click(decline->center());
    Frames(2);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(consentService.Pending());
    // The decision is empty until the player answers. Comparing with an optional that holds false
    // tells a refusal from no answer at all, which a plain test for false would mix up.
    EXPECT_EQ(consentService.Decision(), std::optional<bool>(false));
}

}  // namespace

// ---- The game's executable, started from a shell line ---------------------------------------

// Runs `command` (a shell line that starts the game), with what it printed on both streams;
// the status is -1 when it could not be started or did not exit.
namespace {
std::pair<int, std::string> RunGame(const std::string& command) {
    // The redirection is added at the end of the line, so it covers the last command in it: keep
    // the game as a single command, or the error output of earlier ones is not caught.
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return {-1, "cannot run " + command};
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // The output is read to its end first. Closing the pipe any sooner could cut the game short
    // while it is still writing. A game ended by a signal has no exit status and gives -1.
    const int status = pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}
}  // namespace


TEST(WindowWithoutDisplay, TheGameSaysHowToRunHeadlessAndLeavesNothingBehind) {
    // The process number keeps runs going on at the same time apart, and the folder is removed
    // first in case an earlier run with the same number left one.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("gw-window-no-display-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    // The variables are taken away for the game alone, so the test holds even when it runs under a
    // display itself.
    const auto [status, text] = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + std::string(GW_GAME_EXE) +
                                        "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(status, 2) << text;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("groundworks --headless"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the game stopped before touching the player's data folder";
}

// A screenshot due after the run has ended (here after --seconds; an autopilot's level can
// end first too) is not left out in silence: the run writes those it reached, names the
// missed one and fails.
TEST(WindowScreenshots, OneDueAfterTheRunEndsIsNamedAndFailsTheRun) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set); ctest's window.xvfb runs this";
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("gw-window-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // Two screenshots are asked for, at 0.5 s and at 300 s, of a run that lasts 2 s: the first is
    // written as shot-1.png, the second is never reached. The dummy audio driver lets the game
    // start on a machine without a sound device.
    const auto [status, text] = RunGame("GW_SCREENSHOT='" + (data / "shot.png").string() + "' GW_SCREENSHOT_AT=0.5,300 " +
                                        "SDL_AUDIODRIVER=dummy '" + std::string(GW_GAME_EXE) + "' --data-dir '" +
                                        data.string() + "' --scene Splash --seconds 2");
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("before the screenshot due at 300 s"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(data / "shot-1.png")) << "the one the run reached is written";
    EXPECT_FALSE(std::filesystem::exists(data / "shot-2.png"));
    std::filesystem::remove_all(data);
}

TEST(WindowSettingsFromEnvironment, ScreenshotTimesAreSecondsSeparatedByCommas) {
    struct Case {
        const char* at;
        bool ok;
        std::vector<double> times;
    };
    // Times given out of order come back sorted: "20,2.5" becomes 2.5 and 20. A word, an empty
    // item between commas and a negative time each make the whole list refused, and the message
    // must name the variable so that the player knows what to correct.
    const Case cases[] = {
        {"3", true, {3}}, {"20,2.5", true, {2.5, 20}}, {"soon", false, {}}, {"1,,2", false, {}}, {"-1", false, {}},
    };
    for (const Case& c : cases) {
        setenv("GW_SCREENSHOT_AT", c.at, 1);
        WindowSettings settings;
        std::string error;
        EXPECT_EQ(ReadScreenshotEnvironment(settings, error), c.ok) << c.at;
        if (c.ok) EXPECT_EQ(settings.screenshotAt, c.times) << c.at;
        else EXPECT_NE(error.find("GW_SCREENSHOT_AT"), std::string::npos) << c.at;
    }
    // The variable belongs to the whole test process, so it is removed for the tests after this
    // one. The loop uses EXPECT and never ASSERT, so a failed case cannot return before this line.
    unsetenv("GW_SCREENSHOT_AT");
}

}  // namespace gw::test
