// Application, Screen, Random, Time, Input: the engine services a script reaches
// without holding a handle. Time reads the current World.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gw {

class Application {
public:
    /// Opens an http or https URL in the system browser, passed as one argument to the
    /// opener (never through a shell). Anything else is refused with a logged error.
    static bool OpenURL(const std::string& url);
    /// Replaces the opener (headless runs and tests record instead of opening); an empty
    /// one puts back the system browser.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::vector<std::string>& OpenedUrls();
    static bool IsSafeUrl(std::string_view url);

    /// Asks the host to end the game after this frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int width();   // pixels
    static int height();  // pixels
    static void SetResolution(int width, int height);
    static int sleepTimeout();  // NeverSleep, SystemSetting or seconds
    static void SetSleepTimeout(int value);
};

class Random {
public:
    /// A uniform int in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// A uniform float in [min, max].
    static float Range(float min, float max);
    static void InitState(uint64_t seed);
};

class Time {
public:
    static float deltaTime();          // game seconds of this frame; the fixed step in FixedUpdate
    static float fixedDeltaTime();     // 0.02
    static float time();               // the game clock
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

/// Keys and axes from the keyboard, a gamepad, automation scripts and the autopilot.
class Input {
public:
    /// Key names: "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "H", ...;
    /// a gamepad's buttons are "Pad.A", "Pad.DPadUp", ... (Controls maps them to actions).
    static bool GetKey(std::string_view name);
    static void SetKey(std::string_view name, bool down);
    /// True through the frame after the key went down, even when it came up again
    /// before that frame: a tap shorter than a frame is still a press.
    static bool GetKeyDown(std::string_view name);
    /// Starts a frame's presses (World::Tick calls it first).
    static void BeginFrame();
    /// Axes in -1..1: "Horizontal", "Vertical", "TiltX", ...
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void Clear();
};

}  // namespace gw
