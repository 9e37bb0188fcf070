// groundworks_soak: a seeded player for long runs. It plays the real game headless from
// its first scene, doing only what a player could: click, press and hold, drag a slider or
// type into what is on screen and not covered, hold keys, close or click a full-screen ad,
// and send the app to the background and back. After every frame it checks that the game
// is not left standing still (time scale 0) for more than 30 s with no ad on screen, that
// something can be worked within 60 s, and at the end that memory stayed flat.
//
//   groundworks_soak [--game-seconds S] [--seed N]     (defaults: 60 s of game time, seed 1)
// Exit 0 when every check held, 1 when one failed, 2 on a bad command line.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/host/GameHost.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/ads/Network.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayout.h"

namespace gw {
namespace {

constexpr double kFrame = GameHost::kStep;
constexpr double kLongestStill = 30;   // real seconds at time scale 0 with no ad on screen
constexpr double kLongestNoWay = 60;   // real seconds with nothing to work and no ad

// Under AddressSanitizer freed memory waits in a quarantine (256 MB by default) before it
// is reused, so the resident size climbs by that much in any long run; what the game
// really holds is the allocator's count of live bytes, and that is what must stay flat.
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer runtime's own
constexpr bool kSanitized = true;
double HeldMb() { return __sanitizer_get_current_allocated_bytes() / (1024.0 * 1024.0); }
#else
constexpr bool kSanitized = false;
double HeldMb();
#endif

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

#if !defined(__SANITIZE_ADDRESS__)
double HeldMb() { return ResidentMb(); }
#endif

template <class T>
T* Owner(GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

struct Control {
    enum Kind { Pointer, SliderBar, Field } kind;
    std::shared_ptr<GameObject> object;
    Vec2 point;
};

// What the player can work now: each laid-out widget whose centre is not covered by
// another and belongs to a usable control.
std::vector<Control> Reachable(World& world) {
    std::vector<Control> out;
    for (const UiNode& n : UiLayout::Collect(world)) {
        const Vec2 centre(n.screen.x + n.screen.width / 2, n.screen.y + n.screen.height / 2);
        GameObject* hit = UiLayout::HitTest(world, centre);
        if (!hit) continue;
        if (Slider* s = Owner<Slider>(hit); s && s->IsUsable() && &s->gameObject() == n.object) {
            out.push_back({Control::SliderBar, n.object->shared_from_this(), centre});
        } else if (InputField* f = Owner<InputField>(hit); f && f->IsUsable() && &f->gameObject() == n.object) {
            out.push_back({Control::Field, n.object->shared_from_this(), centre});
        } else {
            Button* b = UiLayout::ClickTarget(hit);
            GameObject* control = b ? &b->gameObject() : UiLayout::PressTarget(hit);
            if (control != n.object || (b && !b->IsUsable())) continue;
            out.push_back({Control::Pointer, n.object->shared_from_this(), centre});
        }
    }
    return out;
}

class Player {
public:
    Player(GameHost& host, uint64_t seed) : world_(host.world()), rng_(seed), seed_(seed) {}

    int Play(double gameSeconds) {
        const double startMb = ResidentMb();
        double settledMb = 0, settledHeld = 0;
        std::cout << "soak: seed " << seed_ << ", " << gameSeconds << " s of game time; resident " << startMb
                  << " MB at start\n";
        const long long maxFrames = static_cast<long long>(gameSeconds / kFrame) * 4 + 36000;
        while (world_.time() < gameSeconds && frames_ < maxFrames && !failed_) {
            Act();
            const int wait = Between(6, 180);  // 0.1 to 3 s before the next move
            for (int i = 0; i < wait && !failed_; ++i) Frame();
            if (settledMb == 0 && world_.time() >= gameSeconds / 10) {
                settledMb = ResidentMb();
                settledHeld = HeldMb();
            }
        }
        const double endMb = ResidentMb(), endHeld = HeldMb();
        if (settledMb == 0) {
            settledMb = endMb;
            settledHeld = endHeld;
        }
        std::cout << "soak: " << world_.time() / 3600 << " game hours in " << frames_ << " frames, " << actions_
                  << " moves, " << errors_ << " error lines; scenes:";
        for (const auto& [scene, n] : scenes_) std::cout << " " << scene << " x" << n;
        std::cout << "\nsoak: resident " << startMb << " MB at start, " << settledMb << " MB after a tenth, "
                  << endMb << " MB at end\n";
        if (kSanitized)
            std::cout << "soak: heap in use " << settledHeld << " MB after a tenth, " << endHeld
                      << " MB at end (the resident size includes the sanitizer's quarantine)\n";
        if (!failed_ && endHeld > settledHeld + std::max(64.0, settledHeld / 2))
            Fail("memory grew from " + std::to_string(settledHeld) + " MB to " + std::to_string(endHeld) + " MB");
        return failed_ ? 1 : 0;
    }

private:
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    bool AdOnScreen() const { return ads::Network::Instance().Snapshot().fullScreen.has_value(); }

    void Fail(const std::string& why) {
        failed_ = true;
        std::cerr << "soak: FAILED at frame " << frames_ << " (game " << world_.time() << " s, scene "
                  << SceneManager::GetActiveSceneName(world_) << "): " << why << "\n";
    }

    void Frame() {
        const std::string before = SceneManager::GetActiveSceneName(world_);
        world_.Tick(kFrame);
        ++frames_;
        for (const LogLine& line : Log::Captured()) {
            if (line.level != LogLevel::Error) continue;
            if (++errors_ <= 5) std::cout << "soak: error line: " << line.text << "\n";
        }
        Log::ClearCapture();  // counted; the capture is for scripts' expectations
        const std::string scene = SceneManager::GetActiveSceneName(world_);
        if (scene != before) ++scenes_[scene];
        if (Application::QuitRequested()) Application::ClearQuit();  // the player starts it again
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->first > frames_) break;
            it->second();
            it = releases_.erase(it);
        }
        if (background_ && frames_ >= returnAt_) {
            world_.SetApplicationPaused(false);
            background_ = false;
        }
        const bool ad = AdOnScreen();
        still_ = (world_.timeScale() == 0 && !ad && !background_) ? still_ + kFrame : 0;
        if (still_ > kLongestStill)
            Fail("the game stood still (time scale 0) for " + std::to_string(kLongestStill) + " s with no ad on screen");
    }

    void Act() {
        ++actions_;
        if (background_) return;
        if (AdOnScreen()) {
            lastWay_ = frames_;
            if (Chance(0.6)) ads::Network::Instance().CloseFullScreenAd();
            else if (Chance(0.2)) ads::Network::Instance().ClickFullScreenAd();
            return;
        }
        if (Chance(0.01)) {  // the phone rings
            world_.SetApplicationPaused(true);
            background_ = true;
            returnAt_ = frames_ + Between(60, 600);
            return;
        }
        const std::vector<Control> controls = Reachable(world_);
        if (!controls.empty()) lastWay_ = frames_;
        if (controls.empty()) {
            // Loading screens have nothing to work for a while; a minute of that is a dead end.
            if ((frames_ - lastWay_) * kFrame > kLongestNoWay) Fail("nothing on screen could be worked for a minute");
            return;
        }
        if (Chance(0.25)) return HoldKey();
        const Control& c = controls[static_cast<size_t>(Between(0, static_cast<int>(controls.size()) - 1))];
        UiInput& input = UiInput::Of(world_);
        switch (c.kind) {
            case Control::SliderBar:
                input.SetSlider(*c.object, std::uniform_real_distribution<float>(0, 1)(rng_));
                break;
            case Control::Field: {
                static const char* const kTexts[] = {"Ana", "", "Jos\xC3\xA9", "\xFF\xFE", "\xF0\x9F\x9A\x9C truck",
                                                     "a very long name that goes on past any limit of the field"};
                input.Type(*c.object, kTexts[Between(0, 5)]);
                break;
            }
            case Control::Pointer: {
                const int pointer = nextPointer_++ % 4 + 1;
                input.PointerDown(pointer, c.point);
                const Vec2 at = c.point;
                // Mostly quick taps, sometimes a hold (the arm and the pedals).
                releases_.emplace(frames_ + (Chance(0.7) ? 1 : Between(12, 180)),
                                  [this, pointer, at] { UiInput::Of(world_).PointerUp(pointer, at); });
                break;
            }
        }
    }

    void HoldKey() {
        static const char* const kKeys[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "H", "Escape"};
        const std::string key = kKeys[Between(0, 10)];
        Input::SetKey(key, true);
        releases_.emplace(frames_ + Between(6, 300), [key] { Input::SetKey(key, false); });
    }

    World& world_;
    std::mt19937_64 rng_;
    uint64_t seed_ = 0;
    long long frames_ = 0, actions_ = 0, errors_ = 0, returnAt_ = 0, lastWay_ = 0;
    int nextPointer_ = 0;
    double still_ = 0;
    bool background_ = false, failed_ = false;
    std::multimap<long long, std::function<void()>> releases_;
    std::map<std::string, int> scenes_;
};

}  // namespace
}  // namespace gw

int main(int argc, char** argv) {
    double gameSeconds = 60;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = false;
        if (a == "--game-seconds") {
            gameSeconds = std::atof(v.c_str());
            ok = gameSeconds > 0 && gameSeconds <= gw::kMaxRunSeconds;
        } else if (a == "--seed") {
            ok = std::from_chars(v.data(), v.data() + v.size(), seed).ec == std::errc();
        }
        if (!ok) {
            std::cerr << "usage: groundworks_soak [--game-seconds S (0 to 604800)] [--seed N]\n";
            return 2;
        }
        ++i;
    }
    const std::string data = (std::filesystem::temp_directory_path() / ("gw-soak-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(data);
    gw::Options options;
    options.headless = true;
    options.dataDir = data;
    gw::Log::SetEcho(false);
    int status = 0;
    {
        gw::GameHost host;
        std::string error;
        if (host.Start(options, {GW_SOURCE_DIR, ""}, error) != 0) {
            std::cerr << "soak: the game did not start: " << error << "\n";
            return 2;
        }
        gw::Random::InitState(seed);
        gw::Player player(host, seed);
        status = player.Play(gameSeconds);
    }
    std::filesystem::remove_all(data);
    return status;
}
