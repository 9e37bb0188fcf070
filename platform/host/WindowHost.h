// WindowHost: the game in a window, on SDL2, OpenGL 3.3 core (through libepoxy) and
// Dear ImGui (its OpenGL3 renderer; we feed it input ourselves).
//
// Provides: a resizable window (1280 x 720 to start) whose size the game's Screen
// follows; the frame loop (events, World::Tick with the real time since the last
// frame, capped, then the picture, vsync on); the 3D scene (GlSceneRenderer, 4x
// multisampled unless the renderer is a software one), every canvas's widgets and the
// immediate-mode draws (ImGuiCanvas), the SDKs' test ads and consent form
// (ImGuiOverlay); keys into Input ("W", "A", "S", "D", "Up", "Down",
// "Left", "Right", "Space", "H", "Escape", letters and digits by their position on the
// keyboard); the mouse and touch fingers into UiInput as pointers at screen points (a
// press on a test ad or the consent form is theirs, not the game's); a game controller
// into the axes "Horizontal", "Vertical", "LookX", "LookY" and its buttons into the keys
// "Pad.A", "Pad.DPadUp", ... (Controls maps keys and buttons to actions); minimising the
// window as the app going to the background; sound through SDL2_mixer; the screen as a
// PNG for tests and checks.
// Leaves out: full-screen mode, high-DPI scaling, tilt (there is no accelerometer),
// several windows, rumble.
// SDL, OpenGL and ImGui stay inside platform/host: nothing here reaches the scripts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/host/ImGuiFonts.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct _SDL_GameController;

namespace gw {

class GlSceneRenderer;
class GlTextures;
class ImGuiCanvas;
class ImGuiOverlay;
class MixerAudioBackend;
class World;

/// The 3D scene's resolution scale under a software renderer unless one is asked for:
/// a level keeps 60 frames a second at 1280 x 720 on two processor threads.
inline constexpr float kSoftwareRenderScale = 0.75f;

struct WindowSettings {
    int width = 1280;   // pixels, at start; the player may resize
    int height = 720;   // pixels
    std::string title = "Groundworks";
    bool vsync = true;  // false: frames are neither synced nor paced (for measuring)
    int msaa = -1;      // samples per pixel for smooth 3D edges; -1: 4, or none under a
                        // software renderer, where they would halve the frame rate
    std::optional<AntiAliasing> antiAliasing;  // when set, the edge smoothing, over `msaa`
    float renderScale = -1;  // the 3D scene's resolution as a share of the window's
                             // (0.25..1); -1: 1, or kSoftwareRenderScale under a
                             // software renderer, whose shading pays for every pixel
    std::optional<ShadowQuality> shadows;  // the sun's shadows; unset: the saved setting, else low
    std::optional<GroundDetail> ground;    // unset: full, or baked under a software renderer
    bool frameStats = false;       // Run prints FrameStats' summary when it ends
    double statsWarmUpSeconds = 1;  // ... leaving out the frames of the first seconds
    long long stopAfterFrames = -1;   // Run ends after this many frames (-1: never)
    double stopAfterSeconds = -1;     // ... or this many real seconds (-1: never)
    bool audio = true;  // open the sound device; without one the game plays silently
    std::string font = ImGuiFonts::kDefaultFont;
    std::string screenshot;    // when set, Run writes the screen here as a PNG and ends
    std::vector<double> screenshotAt{5};  // ... when the game's real clock reaches each of
                                          // these (seconds); with several, the files are
                                          // numbered: shot-1.png, shot-2.png, ...
};

/// Reads GW_SCREENSHOT (a PNG path) and GW_SCREENSHOT_AT (seconds, or several separated
/// by commas; default 5) into `settings`. False with `error` set on a bad time.
bool ReadScreenshotEnvironment(WindowSettings& settings, std::string& error);

/// The tilt the mouse stands in for on a desktop, -1..1, from where the pointer is across
/// the window (0 its left edge, 1 its right): level within 5% of the middle, full lock 90%
/// of the way to an edge, in a straight line between.
float MouseTilt(float across);

/// What a frame drew: RGBA, 8 bits each, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y) from the top-left, 0..1 per channel; clear outside the picture.
    Color At(int x, int y) const;
    /// Writes a PNG; false with `error` set when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
};

class WindowHost {
public:
    static constexpr int kMousePointer = 0;        // the mouse's pointer id; fingers count from 1
    static constexpr double kMaxFrameSeconds = 0.25;  // longest real time one frame hands the game
    static constexpr const char* kIconFile = "Resources/Icons/groundworks.png";  // under the data folder

    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Opens the window with its OpenGL 3.3 core context, ImGui, the game's font and (when
    /// asked) the sound device, and sets the SDKs to windowed behaviour (ads close from
    /// their button, consent forms wait for the player). False with `error` set when
    /// there is no display or no OpenGL 3.3; nothing is left open then.
    bool Open(const WindowSettings& settings, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }

    /// Draws `world` and sends it the player's input from now on. The world must
    /// outlive this host, or be detached first.
    void Attach(World& world);
    void Detach();

    /// Plays until the window is closed or the game quits; returns the exit status.
    int Run();
    /// One frame that hands the game `seconds` of real time: events, tick, picture, swap.
    void Frame(double seconds);
    /// One frame like Frame, returning the picture it drew.
    Screenshot CaptureFrame(double seconds);
    /// One frame like Frame that also writes the screenshot due now (GW_SCREENSHOT), if
    /// any; false when all are taken (or one failed: `failed`).
    bool TakeDueScreenshots(double seconds, bool& failed);
    /// When the run ended before screenshots it was asked for (GW_SCREENSHOT_AT) were due,
    /// which were never written and when the run ended; empty when none was missed.
    std::string ScreenshotsMissed() const;

    /// Where the overlay drew a button in the last frame ("ad.close", "ad.visit",
    /// "consent.accept", "consent.decline"), in window pixels.
    std::optional<Rect> OverlayButton(std::string_view name) const;
    /// Draws of the last frame's 3D scene left out because something in front hid them.
    int HiddenDraws() const;
    /// True once the player closed the window.
    bool CloseRequested() const { return quit_; }
    /// What the 3D scene is drawn with now: the command line's choice, else the saved
    /// setting, else the renderer's default.
    PictureDefaults Picture() const;

    /// The 3D scene's edge smoothing from the next frame on (a stored graphics setting, say);
    /// returns the one used: multisampling is clamped to what the OpenGL offers.
    AntiAliasing SetAntiAliasing(AntiAliasing aa);
    AntiAliasing antiAliasing() const { return antiAliasing_; }

private:
    class Backend;
    bool OpenDisplay(std::string& error);
    bool OpenContext(std::string& error);
    bool OpenDrawing(std::string& error);
    void OpenSound();
    void Close();
    void PollEvents();
    void Handle(const SDL_Event& e);
    void OnWindowEvent(const SDL_Event& e);
    void OnKey(const SDL_KeyboardEvent& e);
    void OnEditingKey(const SDL_KeyboardEvent& e);
    /// F11 and Alt+Enter: the window's own keys, never the game's. True when it was one.
    bool OnWindowKey(const SDL_KeyboardEvent& e);
    /// Losing the focus silences the game and lets go of every control; it is no trip
    /// to the background (which would bring an app-open ad after each Alt+Tab).
    void OnFocus(bool gained);
    void OnController(const SDL_Event& e);
    void SetKey(const std::string& name, bool down, std::set<std::string>& held);
    void UpdateGamepadAxes();
    void HandOverOrbitDrag();
    void UpdateMouseTilt();
    void ApplyDisplaySettings();
    /// The saved shadows, anti-aliasing and resolution scale, each unless the command
    /// line chose it for this run (WindowPicture.cpp).
    void ApplyPictureSettings();
    void PointerDown(int id, Vec2 point);
    void PointerMove(int id, Vec2 point);
    void PointerUp(int id, Vec2 point);
    void ReleaseEverything();
    void SyncTextInput();
    void ShowIcon();
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    void Resize();
    void DrawFrame(const RenderFrame& frame);
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 FingerPoint(float x, float y) const;
    void Pace(uint64_t frameStart) const;

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool sdl_ = false;       // SDL_Init succeeded: SDL_Quit on close
    bool imgui_ = false;
    bool imguiGl_ = false;
    MixerAudioBackend* mixer_ = nullptr;  // the sound backend we set, while it is ours
    AntiAliasing antiAliasing_ = AntiAliasing::Off;  // the 3D scene's edge smoothing in use
    World* world_ = nullptr;

    ImGuiFonts fonts_;
    std::unique_ptr<GlTextures> textures_;
    std::unique_ptr<GlSceneRenderer> scene_;
    std::unique_ptr<ImGuiCanvas> canvas_;
    std::unique_ptr<ImGuiOverlay> overlay_;

    bool quit_ = false;
    bool minimized_ = false;
    bool pausedByUs_ = false;   // the app went to the background because we were minimised
    bool drawn_ = false;        // this frame's picture was drawn
    bool sceneDrawn_ = false;   // ... with the 3D scene in it (for the frame statistics)
    bool capture_ = false;      // read the picture back before the swap
    Screenshot captured_;
    size_t screenshotsTaken_ = 0;
    double frameSeconds_ = 0;
    bool textInput_ = false;

    Vec2 mouse_{-1, -1};        // window pixels
    Vec2 orbitDrag_{0, 0};
    struct AppliedDisplay {
        int fullscreen = -2;  // the saved values last applied; -1 none saved, -2 not read yet
        int vsync = -2;
    } applied_;
    std::string appliedAntiAliasing_;  // the saved mode last applied or reported
    float appliedUiScale_ = 1;         // the UI scale the banners were last sized for
    int framesSinceSettings_ = 0;      // right-button drag since the last frame, window pixels
    bool mouseInside_ = false;
    bool mouseDown_ = false;
    bool mousePressed_ = false;  // went down since ImGui last looked, so quick clicks count
    std::map<int, Vec2> pointers_;          // pointers whose press went to the game
    std::map<int64_t, int> fingers_;        // SDL finger -> pointer id
    std::set<std::string> keys_;            // keys held on the keyboard
    std::set<std::string> padKeys_;         // keys held on a game controller
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    bool padAxes_ = false;      // the axes were set from a controller
};

}  // namespace gw
