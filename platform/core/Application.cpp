/*
 * Holds the process-wide state behind the static Application, Screen, Random and Input calls in
 * one AppState, while Time forwards to the current World. Input gathers presses between frames,
 * and BeginFrame makes them the current frame's presses. Nothing here takes a lock; the one thread
 * started only waits for a child process and does not touch the state.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

extern char** environ;

namespace gw {
namespace {

// True means that the opener was started, not that a page was shown.
bool SpawnOpener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        Log::Error("Could not start the system browser for " + url);
        return false;
    }
    // The opener hands the address to the browser and ends; wait for it on the side so it
    // does not stay behind as a finished child for the rest of the run.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until it ends for another reason.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

struct AppState {
    std::function<bool(const std::string&)> opener = SpawnOpener;
    std::vector<std::string> opened;
    bool quit = false;
    int width = 1280, height = 720;
    int sleepTimeout = Screen::SystemSetting;
    std::mt19937_64 rng{20261223};
    std::map<std::string, bool, std::less<>> keys;
    std::set<std::string, std::less<>> pressesComing;  // went down since the frame began
    std::set<std::string, std::less<>> pressedNow;     // went down before this frame began
    std::map<std::string, float, std::less<>> axes;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
AppState& State() {
    static AppState s;
    return s;
}

}  // namespace

GW_PROCESS_RESET(Application) {
    AppState& s = State();
    // Assigning a fresh AppState would put SpawnOpener back, so an installed opener is carried
    // across the reset. Everything else returns to its defaults, including the random seed, so the
    // number sequence starts again.
    auto opener = s.opener;
    s = AppState{};
    s.opener = opener;
}

bool Application::IsSafeUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Error("Refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Recorded before the opener runs, so an address stays listed even when opening fails; refused
    // ones are not listed.
    State().opened.push_back(url);
    return State().opener ? State().opener(url) : false;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().opener = opener ? std::move(opener) : SpawnOpener;
}
const std::vector<std::string>& Application::OpenedUrls() { return State().opened; }
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetResolution(int w, int h) {
    State().width = w;
    State().height = h;
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2. The
    // early return above keeps its bounds in order and draws nothing from the generator.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(State().rng);
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(State().rng);
}
void Random::InitState(uint64_t seed) { State().rng.seed(seed); }

float Time::deltaTime() { return static_cast<float>(World::Current().deltaTime()); }
float Time::fixedDeltaTime() { return static_cast<float>(World::kFixedDelta); }
float Time::time() { return static_cast<float>(World::Current().time()); }
float Time::unscaledDeltaTime() { return static_cast<float>(World::Current().unscaledDeltaTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().realtime()); }
float Time::timeScale() { return World::Current().timeScale(); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int64_t Time::frameCount() { return World::Current().frameCount(); }

bool Input::GetKey(std::string_view name) {
    // The map's transparent comparison looks the name up without building a string.
    auto it = State().keys.find(name);
    return it != State().keys.end() && it->second;
}
void Input::SetKey(std::string_view name, bool down) {
    bool& held = State().keys[std::string(name)];
    // Only a change from up to down counts, so repeated calls for a held key add no new press.
    if (down && !held) State().pressesComing.insert(std::string(name));
    held = down;
}
bool Input::GetKeyDown(std::string_view name) { return State().pressedNow.count(name) > 0; }
void Input::BeginFrame() {
    // After the swap the other set holds the previous frame's presses, so it is cleared to start
    // collecting anew. A press is thus seen from one BeginFrame to the next.
    State().pressedNow.swap(State().pressesComing);
    State().pressesComing.clear();
}
float Input::GetAxis(std::string_view name) {
    auto it = State().axes.find(name);
    return it == State().axes.end() ? 0.0f : it->second;
}
void Input::SetAxis(std::string_view name, float value) { State().axes[std::string(name)] = value; }
void Input::Clear() {
    // Held keys are forgotten too, so the next SetKey with down true counts as a new press.
    State().keys.clear();
    State().pressesComing.clear();
    State().pressedNow.clear();
    State().axes.clear();
}

}  // namespace gw
