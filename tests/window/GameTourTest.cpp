// The real game in the window, played the way a player does: from the first scene through
// the menus to the first level by clicks on the window, closing each test ad from its
// button, and driving the truck with the W key. With GW_WINDOW_SHOTS set to a folder the
// tour leaves a screenshot of each stop there, to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "platform/core/Core.h"
#include "platform/host/GameHost.h"
#include "platform/host/WindowHost.h"
#include "platform/packages/vehicle/Vehicle.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Ui.h"

namespace gw::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class GameTour : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        sdk::Reset();
        Log::SetEcho(false);
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland))
            GTEST_SKIP() << "no display to open a window on (DISPLAY is not set); the ctest 'window.xvfb' "
                            "runs this under xvfb-run -a";
        WindowSettings settings;
        settings.audio = false;
        settings.vsync = false;
        // GW_WINDOW_SHOTS_SIZE=1024x768 tours (and shoots) a window of another size.
        if (const char* size = std::getenv("GW_WINDOW_SHOTS_SIZE"); size && *size)
            if (std::sscanf(size, "%dx%d", &settings.width, &settings.height) != 2)
                GTEST_SKIP() << "GW_WINDOW_SHOTS_SIZE takes WIDTHxHEIGHT, not '" << size << "'";
        std::string error;
        if (!window.Open(settings, error)) GTEST_SKIP() << "cannot open a window here: " << error;
        data = std::filesystem::temp_directory_path() / ("gw-window-tour-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        Options options;
        options.dataDir = data.string();
        ASSERT_EQ(host.Start(options, {GW_SOURCE_DIR, ""}, error), 0) << error;
        window.Attach(host.world());
        if (const char* shots = std::getenv("GW_WINDOW_SHOTS"); shots && *shots) shots_ = shots;
    }
    void TearDown() override {
        window.Detach();
        Log::SetEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    World& world() { return host.world(); }

    /// Plays frames until `done` holds (true) or `seconds` of game frames ran out (false),
    /// closing every full-screen test ad from its Close button as a player would.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds / kFrame); ++frame) {
            if (done()) return true;
            const auto ad = ads::Network::Instance().Snapshot().fullScreen;
            const auto close = window.OverlayButton("ad.close");
            // An ad closes at the frame after its click; click each one once.
            if (ad && close && ad->shownAt != lastClosedAt_) {
                Snap("ad");
                Click(close->center());
                lastClosedAt_ = ad->shownAt;
                ++adsClosed;
                continue;
            }
            window.Frame(kFrame);
        }
        return done();
    }
    bool Shows(const char* path) {
        GameObject* o = world().Find(path);
        return o && o->activeInHierarchy() && !ads::Network::Instance().Snapshot().fullScreen;
    }
    void ClickWidget(const char* path) {
        Rect r;
        GameObject* o = world().Find(path);
        ASSERT_TRUE(o && UiLayout::ScreenRect(world(), *o, r)) << path << " is not on screen";
        Click(r.center());
    }
    void Click(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        SDL_PushEvent(&e);
        window.Frame(kFrame);
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        SDL_PushEvent(&e);
        window.Frame(kFrame);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        window.Frame(kFrame);
    }
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void Snap(const std::string& name) {
        if (shots_.empty()) return;
        std::string error;
        const std::string path = shots_ + "/" + std::to_string(++shotCount_) + "-" + name + ".png";
        EXPECT_TRUE(window.CaptureFrame(kFrame).WritePng(path, error)) << error;
    }

    GameHost host;  // made before the window, so that the game outlives it
    WindowHost window;
    std::filesystem::path data;
    int adsClosed = 0;

private:
    std::string shots_;
    int shotCount_ = 0;
    double lastClosedAt_ = -1;  // network clock when the ad last clicked shut was shown
};

TEST_F(GameTour, FromTheFirstSceneToDrivingInTheFirstLevel) {
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Menu/PlayButton"); }, 60))
        << "the main menu did not come up; scene " << SceneManager::GetActiveSceneName();
    EXPECT_GE(adsClosed, 1) << "the main menu's interstitial waits for its Close button in the window";
    Snap("main-menu");

    // The settings and the exit question come up with the rectangle banner beside them,
    // and every button on them still takes its click.
    ClickWidget("Canvas/Menu/SettingsButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Settings"); }, 5));
    ClickWidget("Canvas/Settings/DisplayOptions/FrameRate");
    EXPECT_EQ(world().Find("Canvas/Settings/DisplayOptions/FrameRate/Label")->GetComponent<Text>()->text, "Frame rate: on");
    PlayUntil([] { return false; }, 0.6);
    Snap("settings");
    ClickWidget("Canvas/Settings/DisplayOptions/FrameRate");
    ClickWidget("Canvas/Settings/SaveButton");
    ClickWidget("Canvas/Menu/ExitButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Exit"); }, 5));
    Snap("exit");
    ClickWidget("Canvas/Exit/No");
    EXPECT_FALSE(world().Find("Canvas/Exit")->activeSelf());
    ClickWidget("Canvas/Menu/ProfileButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Profile") && !Shows("Canvas/Profile/AdLoading"); }, 10));
    Snap("profile");
    ClickWidget("Canvas/Profile/Avatars/Avatar2");
    ClickWidget("Canvas/Profile/BackButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Menu/PlayButton"); }, 60));

    ClickWidget("Canvas/Menu/PlayButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Modes/CareerButton"); }, 30))
        << "no mode selection; scene " << SceneManager::GetActiveSceneName();
    Snap("modes");
    ClickWidget("Canvas/Modes/CareerButton");
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/Levels/Level1"); }, 10));
    Snap("levels");
    ClickWidget("Canvas/Levels/Level1");
    ASSERT_TRUE(PlayUntil([&] { return SceneManager::GetActiveSceneName() == "GamePlay"; }, 30));

    // The level opens with its cut-scene; then the truck is the player's.
    ASSERT_TRUE(PlayUntil([&] { return VehicleController::ActivePlayerVehicle() && Shows("Canvas/DrivingScreen"); }, 60));
    PlayUntil([] { return false; }, 1);
    Snap("level-1");
    VehicleController& truck = VehicleController::ActivePlayerVehicle().Get();
    const Vec3 start = truck.transform().position();
    Key(SDL_SCANCODE_W, true);
    PlayUntil([] { return false; }, 2);
    Key(SDL_SCANCODE_D, true);  // the on-screen wheel turns with the keys
    PlayUntil([] { return false; }, 1);
    Snap("driven");
    EXPECT_GT(world().Find("Canvas/DrivingScreen/SteeringWheel")->GetComponent<Slider>()->value(), 0.5f);
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_D, false);
    PlayUntil([] { return false; }, 1);
    EXPECT_EQ(world().Find("Canvas/DrivingScreen/SteeringWheel")->GetComponent<Slider>()->value(), 0.0f);
    EXPECT_GT(glm::distance(truck.transform().position(), start), 1.0f) << "holding W drives the truck";
    EXPECT_FALSE(Input::GetKey("W"));

    // Escape pauses as the pause button does, and again resumes.
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(PlayUntil([&] { return Shows("Canvas/PausePanel"); }, 30));
    Snap("paused");
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    PlayUntil([] { return false; }, 0.1);
    EXPECT_FALSE(world().Find("Canvas/PausePanel")->activeSelf());
}

}  // namespace
}  // namespace gw::test
