#include "platform/host/WindowHost.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Core.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/FrameStats.h"
#include "platform/render/gl/GlInfo.h"
#include "platform/render/gl/GlSceneRenderer.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/host/ImGuiCanvas.h"
#include "platform/host/ImGuiOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Assets.h"
#include "platform/sdk/ads/Network.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/sdk/consent/ConsentService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace gw {
namespace {

constexpr float kStickDeadZone = 0.2f;

struct NamedScancode {
    SDL_Scancode code;
    const char* name;
};
constexpr NamedScancode kNamedKeys[] = {
    {SDL_SCANCODE_UP, "Up"},          {SDL_SCANCODE_DOWN, "Down"},        {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},    {SDL_SCANCODE_SPACE, "Space"},      {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_RETURN, "Return"},  {SDL_SCANCODE_KP_ENTER, "Return"},  {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LCTRL, "LeftControl"},   {SDL_SCANCODE_RCTRL, "RightControl"},
};

struct NamedButton {
    SDL_GameControllerButton button;
    const char* key;
};
// A held pad button is the key "Pad." + its name; Controls says which action it works.
constexpr NamedButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Pad.A"},
    {SDL_CONTROLLER_BUTTON_B, "Pad.B"},
    {SDL_CONTROLLER_BUTTON_X, "Pad.X"},
    {SDL_CONTROLLER_BUTTON_Y, "Pad.Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Pad.Back"},
    {SDL_CONTROLLER_BUTTON_START, "Pad.Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Pad.LeftStick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Pad.RightStick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Pad.LeftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Pad.RightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Pad.DPadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Pad.DPadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Pad.DPadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Pad.DPadRight"},
};

/// The game's name for a key by its place on the keyboard; empty for keys the game has no name for.
std::string KeyName(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return std::string(1, char('A' + (code - SDL_SCANCODE_A)));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return std::string(1, char('1' + (code - SDL_SCANCODE_1)));
    if (code == SDL_SCANCODE_0) return "0";
    for (const NamedScancode& k : kNamedKeys)
        if (k.code == code) return k.name;
    return {};
}

float StickValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    if (std::abs(v) < kStickDeadZone) return 0;
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

std::string SdlError(const char* what) { return std::string(what) + " (" + SDL_GetError() + ")"; }

}  // namespace

// The render seam's windowed end: the engine hands over each frame at step 8.
class WindowHost::Backend : public RenderBackend {
public:
    explicit Backend(WindowHost& host) : host_(host) {}
    void Render(const RenderFrame& frame) override { host_.DrawFrame(frame); }

private:
    WindowHost& host_;
};

// ---- Settings and screenshots -------------------------------------------------------

bool ReadScreenshotEnvironment(WindowSettings& settings, std::string& error) {
    if (const char* path = std::getenv("GW_SCREENSHOT"); path && *path) settings.screenshot = path;
    const char* at = std::getenv("GW_SCREENSHOT_AT");
    if (!at || !*at) return true;
    std::vector<double> times;
    for (const char* p = at;;) {
        char* end = nullptr;
        const double seconds = std::strtod(p, &end);
        if (end == p || (*end != '\0' && *end != ',') || !std::isfinite(seconds) || seconds < 0) {
            error = std::string("GW_SCREENSHOT_AT takes seconds, or several separated by commas, not '") + at + "'";
            return false;
        }
        times.push_back(seconds);
        if (*end == '\0') break;
        p = end + 1;
    }
    std::sort(times.begin(), times.end());
    settings.screenshotAt = times;
    return true;
}

namespace {

/// "shot.png" as the `index`th (from 1) of `count` files: "shot-2.png"; unchanged when count is 1.
std::string NumberedPath(const std::string& path, size_t index, size_t count) {
    if (count <= 1) return path;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, cut) + "-" + std::to_string(index) + path.substr(cut);
}

}  // namespace

Color Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0);
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Screenshot::WritePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0 || !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

// ---- Opening and closing ------------------------------------------------------------

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open(const WindowSettings& settings, std::string& error) {
    Close();
    settings_ = settings;
    if (!OpenDisplay(error)) {
        Close();
        return false;
    }
    if (settings.audio) OpenSound();  // on its own thread, while the window opens
    if (!OpenContext(error) || !OpenDrawing(error)) {
        Close();
        return false;
    }
    ads::Network::Instance().SetAutoClose(false);
    consent::ConsentService::Instance().SetInteractive(true);
    SDL_StopTextInput();  // SDL starts with typing on; only a clicked input field wants it
    Resize();
    return true;
}

bool WindowHost::OpenDisplay(std::string& error) {
    const auto set = [](const char* name) { const char* v = std::getenv(name); return v && *v; };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on the window counts
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SdlError("there is no display to open a window on");
        SDL_Quit();
        return false;
    }
    sdl_ = true;
    // With no X11 or Wayland display SDL falls back to drawing off screen, where nobody
    // would see the game; only a run that asks for that driver by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "there is no display to open a window on (no X11 or Wayland display was found)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(SdlError("Game controllers are not available"));
    return true;
}

bool WindowHost::OpenContext(std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A plain framebuffer without depth: the scene renderer draws the 3D part into its
    // own picture, with its own depth and samples, and copies it onto the screen under
    // the overlay (a software renderer keeps a screen-sized depth buffer in memory).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings_.width, settings_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (window_ && !context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        error = SdlError("cannot open an OpenGL 3.3 core window");
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (const int version = gl::Version(); version < 33) {
        error = "the display offers OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                "; the game needs 3.3";
        return false;
    }
    if (SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0) != 0 && settings_.vsync)
        Log::Info(SdlError("Vsync is not available; frames are paced by the clock"));
    return true;
}

bool WindowHost::OpenDrawing(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's is saved: the overlay is laid out afresh each frame
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    std::string fontError;
    if (!fonts_.Load(settings_.font, fontError)) Log::Error(fontError);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui cannot draw with this OpenGL";
        return false;
    }
    imguiGl_ = true;
    // The backend's objects now rather than on the first frame, so that its font atlas is
    // swapped for the smaller one before anything draws with it.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "Dear ImGui cannot make its shaders with this OpenGL";
        return false;
    }
    fonts_.UploadAtlas();
    const bool software = gl::IsSoftwareRenderer();
    textures_ = std::make_unique<GlTextures>(software);
    scene_ = std::make_unique<GlSceneRenderer>();
    if (!scene_->Init(error)) return false;
    // Multisampling halves a software renderer's frame rate: there it is off unless asked.
    const AntiAliasing aa = settings_.antiAliasing ? *settings_.antiAliasing
                            : settings_.msaa >= 0  ? MultisamplingOf(settings_.msaa)
                            : software             ? AntiAliasing::Off
                                                   : AntiAliasing::Msaa4;
    // So does a software renderer's shading at full resolution: the 3D scene is drawn
    // smaller there and stretched onto the screen.
    const float scale = settings_.renderScale > 0 ? settings_.renderScale : software ? kSoftwareRenderScale : 1.0f;
    if (scene_->SetScale(scale) < 1) Log::Info("The 3D scene is drawn at " + std::to_string(int(std::lround(scene_->scale() * 100))) +
                                               "% of the window's resolution");
    scene_->SetShadowQuality(settings_.shadows.value_or(ShadowQuality::Low));
    // Its thirteen lookups a pixel would cost a software renderer most of its frame.
    scene_->SetGroundDetail(settings_.ground.value_or(software ? GroundDetail::Baked : GroundDetail::Full));
    SetAntiAliasing(aa);
    WindowPictureDefaults() = {ShadowQuality::Low, software ? AntiAliasing::Off : AntiAliasing::Msaa4,
                               software ? kSoftwareRenderScale : 1.0f};
    canvas_ = std::make_unique<ImGuiCanvas>(*textures_, fonts_);
    overlay_ = std::make_unique<ImGuiOverlay>(fonts_);
    return true;
}

AntiAliasing WindowHost::SetAntiAliasing(AntiAliasing aa) {
    if (!scene_) return antiAliasing_ = AntiAliasing::Off;
    antiAliasing_ = scene_->SetAntiAliasing(aa);
    if (antiAliasing_ != aa)
        Log::Info(std::string("Edge smoothing: ") + NameOf(antiAliasing_) + " where " + NameOf(aa) +
                  " was asked for (this OpenGL offers fewer samples)");
    return antiAliasing_;
}

void WindowHost::OpenSound() {
    // The game starts silent and its sounds carry on on the device once it is open.
    auto mixer = std::make_unique<MixerAudioBackend>();
    mixer->OpenInBackground();
    mixer_ = mixer.get();
    Audio::SetBackend(std::move(mixer));
}

void WindowHost::Close() {
    Detach();
    if (mixer_) Audio::SetBackend(nullptr);
    mixer_ = nullptr;
    if (window_) AudioListener::SetMuted(false);
    if (window_) {
        // Back to the headless ways, for whatever runs after the window in this process.
        ads::Network::Instance().SetAutoClose(true);
        consent::ConsentService::Instance().SetInteractive(false);
    }
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
    overlay_.reset();
    canvas_.reset();
    if (imguiGl_) {
        fonts_.DropAtlas();
        ImGui_ImplOpenGL3_Shutdown();
    }
    imguiGl_ = false;
    if (imgui_) ImGui::DestroyContext();
    imgui_ = false;
    scene_.reset();
    textures_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (sdl_) SDL_Quit();
    sdl_ = false;
    quit_ = minimized_ = pausedByUs_ = textInput_ = false;
    pointers_.clear();
    fingers_.clear();
}

void WindowHost::Attach(World& world) {
    Detach();
    world_ = &world;
    ShowIcon();
    world.System<UiInput>();
    world.System<RenderSystem>().SetBackend(std::make_unique<Backend>(*this));
    Resize();
}

// The game's icon, from its data folder; a window without one is no fault.
void WindowHost::ShowIcon() {
    const std::string path = Assets::Root() + "/" + kIconFile;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

void WindowHost::Detach() {
    if (!world_) return;
    ReleaseEverything();
    if (auto* render = world_->FindSystem<RenderSystem>()) render->SetBackend(nullptr);
    world_ = nullptr;
}

void WindowHost::Resize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    Screen::SetResolution(w, h);
    ads::Network::Instance().SetScreen(ads::DesktopScreen(w, h, Canvas::uiScale()));
    appliedUiScale_ = Canvas::uiScale();
}

// ---- The loop -----------------------------------------------------------------------

int WindowHost::Run() {
    if (!window_ || !world_) return 2;
    const double frequency = double(SDL_GetPerformanceFrequency());
    FrameStats stats(settings_.statsWarmUpSeconds);
    const Uint64 began = SDL_GetPerformanceCounter();
    Uint64 last = began, shown = began;
    int status = 0;
    long long frames = 0;  // drawn, not counting the waits while minimised
    while (!quit_ && !Application::QuitRequested()) {
        if (settings_.stopAfterFrames >= 0 && frames >= settings_.stopAfterFrames) break;
        if (settings_.stopAfterSeconds >= 0 && double(last - began) / frequency >= settings_.stopAfterSeconds) break;
        if (minimized_) {
            SDL_WaitEventTimeout(nullptr, 100);  // nothing runs in the background, as on a phone
            PollEvents();
            last = shown = SDL_GetPerformanceCounter();  // the time away is not a frame
            continue;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        const double seconds = std::min(double(start - last) / frequency, kMaxFrameSeconds);
        last = start;
        bool failed = false;
        const bool more = TakeDueScreenshots(seconds, failed);
        ++frames;
        const Uint64 now = SDL_GetPerformanceCounter();
        stats.FrameShown(double(now - shown) / frequency, sceneDrawn_);
        shown = now;
        if (!more) {
            status = failed ? 1 : 0;
            break;
        }
        if (settings_.vsync) Pace(start);
    }
    if (settings_.frameStats) std::cout << stats.Summary() << std::endl;
    return status;
}

bool WindowHost::TakeDueScreenshots(double seconds, bool& failed) {
    const std::vector<double>& due = settings_.screenshotAt;
    if (settings_.screenshot.empty()) {
        Frame(seconds);
        return true;
    }
    if (screenshotsTaken_ >= due.size() || world_->realtime() < due[screenshotsTaken_]) {
        Frame(seconds);
        return screenshotsTaken_ < due.size();
    }
    const std::string path = NumberedPath(settings_.screenshot, screenshotsTaken_ + 1, due.size());
    std::string error;
    if (!CaptureFrame(seconds).WritePng(path, error)) {
        Log::Error(error);
        failed = true;
        return false;
    }
    Log::Info("Wrote the screenshot " + path);
    ++screenshotsTaken_;
    return screenshotsTaken_ < due.size();  // the game ends after the last one
}

std::string WindowHost::ScreenshotsMissed() const {
    const std::vector<double>& due = settings_.screenshotAt;
    if (settings_.screenshot.empty() || screenshotsTaken_ >= due.size()) return "";
    const auto seconds = [](double s) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", std::round(s * 10) / 10);
        return std::string(text);
    };
    std::string at;
    for (size_t i = screenshotsTaken_; i < due.size(); ++i) at += (at.empty() ? "" : ", ") + seconds(due[i]);
    const size_t missed = due.size() - screenshotsTaken_;
    return "the run ended at " + seconds(world_ ? world_->realtime() : 0.0) + " s on the game's clock, before the " +
           (missed == 1 ? "screenshot" : std::to_string(missed) + " screenshots") + " due at " + at +
           " s (GW_SCREENSHOT_AT): not written";
}

void WindowHost::Pace(uint64_t frameStart) const {
    // With vsync the swap has waited already; without it, do not spin faster than the display.
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window_);
    const int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    const double left = 1.0 / hz - spent;
    if (left > 0.002) SDL_Delay(Uint32(left * 1000.0));
}

void WindowHost::Frame(double seconds) {
    if (!window_) return;
    if (mixer_) mixer_->Poll();
    PollEvents();
    ApplyDisplaySettings();
    UpdateGamepadAxes();
    UpdateMouseTilt();
    HandOverOrbitDrag();
    SyncTextInput();
    frameSeconds_ = seconds;
    drawn_ = sceneDrawn_ = false;
    if (world_) world_->Tick(seconds);
    if (!drawn_) DrawFrame(RenderFrame{});  // no world: the overlay still shows
    overlay_->RunActions();
    SyncTextInput();
    if (capture_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        captured_ = Screenshot{w, h, gl::ReadBackBuffer(w, h)};
    }
    SDL_GL_SwapWindow(window_);
}

Screenshot WindowHost::CaptureFrame(double seconds) {
    capture_ = true;
    Frame(seconds);
    capture_ = false;
    return std::move(captured_);
}

void WindowHost::DrawFrame(const RenderFrame& frame) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(w), float(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = float(std::max(frameSeconds_, 1e-4));
    io.MousePos = mouseInside_ ? ImVec2(mouse_.x, mouse_.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = mouseDown_ || mousePressed_;
    mousePressed_ = false;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // The widgets and the overlay are laid out first: when something of theirs hides the
    // whole screen (a full-screen ad, a loading screen), the 3D scene under it is not drawn.
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    bool hidden = ImGuiOverlay::HidesScreen();
    GlSceneRenderer::Veil veil;
    if (!hidden) {
        hidden = canvas_->Draw(world_, frame.overlay, background, Rect(0, 0, float(w), float(h)),
                               world_ ? world_->realtime() : 0.0);
        if (!hidden) veil = canvas_->veil();
    }
    overlay_->Draw(background, w, h, frameSeconds_);
    ImGui::Render();
    // What is under the banners never shows: the scene is drawn in the rows between them.
    const ImGuiOverlay::HiddenRows underBanners = ImGuiOverlay::RowsUnderBanners(w, h);
    scene_->SetHiddenRows(underBanners.top, underBanners.bottom);
    // A tint over the whole screen under the widgets is laid over the scene's own picture.
    scene_->SetVeil(veil);
    static const RenderFrame kNothing;
    scene_->Draw(hidden ? kNothing : frame, w, h, *textures_);
    sceneDrawn_ = !hidden && !frame.cameras.empty();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    textures_->Sweep();
    scene_->Sweep();
    drawn_ = true;
}

int WindowHost::HiddenDraws() const { return scene_ ? scene_->hiddenDraws() : 0; }

std::optional<Rect> WindowHost::OverlayButton(std::string_view name) const {
    return overlay_ ? overlay_->ButtonRect(name) : std::nullopt;
}

// ---- Events -------------------------------------------------------------------------

void WindowHost::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

Vec2 WindowHost::ToScreen(float windowX, float windowY) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (ww <= 0 || wh <= 0) return {windowX, windowY};
    return {windowX * float(dw) / float(ww), windowY * float(dh) / float(wh)};
}

Vec2 WindowHost::FingerPoint(float x, float y) const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {x * float(dw), y * float(dh)};
}

void WindowHost::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: OnWindowEvent(e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(e.key); break;
        case SDL_TEXTINPUT:
            if (canvas_->Editing()) canvas_->Type(e.text.text);
            break;
        case SDL_MOUSEMOTION: {
            mouse_ = ToScreen(float(e.motion.x), float(e.motion.y));
            mouseInside_ = true;
            canvas_->MouseAt(mouse_, true);
            if (e.motion.which != SDL_TOUCH_MOUSEID) PointerMove(kMousePointer, mouse_);
            if (e.motion.state & SDL_BUTTON_RMASK) orbitDrag_ += Vec2(float(e.motion.xrel), float(e.motion.yrel));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = ToScreen(float(e.button.x), float(e.button.y));
            mouseInside_ = true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseDown_ = down;
            mousePressed_ = mousePressed_ || down;
            // Touches come as fingers too; their copies as mouse clicks only work ImGui's buttons.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (down) PointerDown(kMousePointer, mouse_);
            else PointerUp(kMousePointer, mouse_);
            break;
        }
        case SDL_FINGERDOWN: {
            int id = 1;
            while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
            fingers_[e.tfinger.fingerId] = id;
            PointerDown(id, FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                PointerMove(it->second, FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                PointerUp(it->second, FingerPoint(e.tfinger.x, e.tfinger.y));
                fingers_.erase(it);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: OnController(e); break;
        default: break;
    }
}

void WindowHost::OnWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: Resize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            ReleaseEverything();
            if (world_ && !world_->ApplicationPaused()) {
                world_->SetApplicationPaused(true);
                pausedByUs_ = true;
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!minimized_) break;
            minimized_ = false;
            Resize();
            if (world_ && pausedByUs_) world_->SetApplicationPaused(false);
            pausedByUs_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(true); break;
        case SDL_WINDOWEVENT_LEAVE:
            mouseInside_ = false;
            canvas_->MouseAt(mouse_, false);
            break;
        default: break;
    }
}

void WindowHost::OnKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down && canvas_->Editing()) {
        OnEditingKey(e);  // typing keys do not drive the game
        return;
    }
    if (e.repeat || OnWindowKey(e)) return;
    const std::string name = KeyName(e.keysym.scancode);
    if (!name.empty()) SetKey(name, down, keys_);
}

bool WindowHost::OnWindowKey(const SDL_KeyboardEvent& e) {
    const bool f11 = e.keysym.scancode == SDL_SCANCODE_F11;
    const bool altEnter = (e.keysym.scancode == SDL_SCANCODE_RETURN || e.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                          (e.keysym.mod & KMOD_ALT);
    if (!f11 && !altEnter) return false;
    if (e.type == SDL_KEYDOWN) {
        SetFullscreen(!IsFullscreen());
        PlayerPrefs::SetInt(DisplayKeys::Fullscreen, IsFullscreen() ? 1 : 0);  // the settings show it too
        applied_.fullscreen = IsFullscreen() ? 1 : 0;
    }
    return true;
}

// Saved settings the player chose; a key never saved leaves the window as it opened.
// Read twice a second, so a change on the settings screen shows at once.
void WindowHost::ApplyDisplaySettings() {
    constexpr int kFramesBetweenReads = 30;
    if (framesSinceSettings_++ % kFramesBetweenReads != 0) return;
    const int full = PlayerPrefs::GetInt(DisplayKeys::Fullscreen, -1);
    if (full >= 0 && full != applied_.fullscreen) SetFullscreen(full == 1);
    applied_.fullscreen = full;
    const int vsync = PlayerPrefs::GetInt(DisplayKeys::Vsync, -1);
    if (vsync >= 0 && vsync != applied_.vsync && SDL_GL_SetSwapInterval(vsync) != 0 && vsync)
        Log::Info(SdlError("Vsync is not available; frames are paced by the clock"));
    applied_.vsync = vsync;
    overlay_->SetShowFps(PlayerPrefs::GetInt(DisplayKeys::ShowFps, DisplayKeys::ShowFpsDefault) == 1);
    ApplyPictureSettings();
    if (Canvas::uiScale() != appliedUiScale_) Resize();  // the banners follow the UI scale
}

bool WindowHost::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowHost::SetFullscreen(bool on) {
    if (!window_ || on == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Info(SdlError("The window cannot go full screen here"));
    Resize();
}

void WindowHost::OnFocus(bool gained) {
    if (!gained) ReleaseEverything();
    AudioListener::SetMuted(!gained);
}

void WindowHost::OnEditingKey(const SDL_KeyboardEvent& e) {
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE: canvas_->Backspace(); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_TAB:
            if (world_) canvas_->EndEdit(*world_);
            break;
        case SDL_SCANCODE_ESCAPE: canvas_->CancelEdit(); break;
        case SDL_SCANCODE_V:
            if ((e.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                canvas_->Type(text ? text : "");
                SDL_free(text);
            }
            break;
        default: break;
    }
}

void WindowHost::SetKey(const std::string& name, bool down, std::set<std::string>& held) {
    if (down) held.insert(name);
    else if (!held.erase(name)) return;  // a release of a key we never saw go down
    // A key held on the keyboard and the pad at once stays down until both let go.
    const bool stillDown = keys_.count(name) || padKeys_.count(name);
    Input::SetKey(name, down || stillDown);
}

void WindowHost::OnController(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        return;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
        if (controllers_.empty())
            for (const std::string& k : std::set<std::string>(padKeys_)) SetKey(k, false, padKeys_);
        return;
    }
    for (const NamedButton& b : kPadButtons)
        if (b.button == e.cbutton.button) SetKey(b.key, e.type == SDL_CONTROLLERBUTTONDOWN, padKeys_);
}

// A drag with the right mouse button turns the driving camera's orbit view.
void WindowHost::HandOverOrbitDrag() {
    constexpr float kDegreesPerPixel = 0.3f;
    Input::SetAxis("OrbitX", orbitDrag_.x * kDegreesPerPixel);
    Input::SetAxis("OrbitY", -orbitDrag_.y * kDegreesPerPixel);
    orbitDrag_ = Vec2(0, 0);
}

float MouseTilt(float across) {
    constexpr float kDeadZone = 0.1f, kFullLock = 0.9f;  // of the half width
    const float off = Mathf::Clamp(across * 2 - 1, -1.0f, 1.0f);
    const float reach = Mathf::Clamp01((std::abs(off) - kDeadZone) / (kFullLock - kDeadZone));
    return off < 0 ? -reach : reach;
}

// A desktop has no tilt: the mouse stands in for it. How far the pointer is from the
// window's middle, left or right, is the tilt (a small dead zone in the middle, full lock
// at 90% of the way to an edge); a pointer outside the window is level. Only the tilt
// driving scheme reads it.
void WindowHost::UpdateMouseTilt() {
    int x = 0, w = 0, h = 0;
    SDL_GetMouseState(&x, nullptr);
    SDL_GetWindowSize(window_, &w, &h);
    float tilt = 0;
    if (w > 0 && SDL_GetMouseFocus() == window_) tilt = MouseTilt(float(x) / float(w));
    Input::SetAxis("TiltX", tilt);
}

void WindowHost::UpdateGamepadAxes() {
    if (controllers_.empty()) {
        if (padAxes_)
            for (const char* axis : {"Horizontal", "Vertical", "LookX", "LookY"}) Input::SetAxis(axis, 0);
        padAxes_ = false;
        return;
    }
    SDL_GameController* pad = controllers_.begin()->second;
    // Left stick steers and drives; the triggers are the pedals; the right stick looks.
    const float triggers = StickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - StickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    Input::SetAxis("Horizontal", StickValue(pad, SDL_CONTROLLER_AXIS_LEFTX));
    Input::SetAxis("Vertical", Mathf::Clamp(-StickValue(pad, SDL_CONTROLLER_AXIS_LEFTY) + triggers, -1.0f, 1.0f));
    Input::SetAxis("LookX", StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    Input::SetAxis("LookY", -StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    padAxes_ = true;
}

// ---- Pointers -----------------------------------------------------------------------

void WindowHost::PointerDown(int id, Vec2 point) {
    if (!world_ || overlay_->Covers(point)) return;  // the test ad or the form takes it
    pointers_[id] = point;
    canvas_->PointerDown(*world_, id, point);
    UiInput::Of(*world_).PointerDown(id, point);
}

void WindowHost::PointerMove(int id, Vec2 point) {
    auto it = pointers_.find(id);
    if (!world_ || it == pointers_.end()) return;
    it->second = point;
    canvas_->PointerMove(*world_, id, point);
}

void WindowHost::PointerUp(int id, Vec2 point) {
    // A press the game took is always released to it, wherever the pointer is now.
    if (!world_ || !pointers_.erase(id)) return;
    canvas_->PointerUp(*world_, id, point);
    UiInput::Of(*world_).PointerUp(id, point);
}

void WindowHost::ReleaseEverything() {
    for (const std::string& k : std::set<std::string>(keys_)) SetKey(k, false, keys_);
    for (const std::string& k : std::set<std::string>(padKeys_)) SetKey(k, false, padKeys_);
    for (const auto& [id, point] : std::map<int, Vec2>(pointers_)) PointerUp(id, point);
    fingers_.clear();
    mouseDown_ = false;
}

void WindowHost::SyncTextInput() {
    const bool want = canvas_ && canvas_->Editing();
    if (want == textInput_) return;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
    textInput_ = want;
}

}  // namespace gw
