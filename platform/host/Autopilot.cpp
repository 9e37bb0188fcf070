#include "platform/host/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <regex>
#include <vector>

#include "platform/core/Core.h"
#include "platform/host/AutomationHooks.h"
#include "platform/host/Replay.h"
#include "platform/packages/character/CharacterWalker.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/ads/Network.h"
#include "platform/sdk/consent/ConsentService.h"
#include "platform/ui/Ui.h"

namespace gw {
namespace {

constexpr int kLevels = 10;
constexpr double kLevelTimeLimit = 600;   // game seconds before a level counts as lost
constexpr double kMenuTimeLimit = 120;    // game seconds in the menus before the run gives up
constexpr float kWheelbase = 3.0f;        // metres, front to rear axle of the trucks
constexpr float kMaxSteer = 35.0f;        // degrees at full lock (the trucks' setting)
constexpr float kCruise = 9.0f;           // m/s on a straight
constexpr float kCorner = 4.5f;           // m/s through a sharp bend
constexpr float kDecel = 2.0f;            // m/s^2 the speed plan brakes at
constexpr float kReach = 5.0f;            // metres: a driving waypoint is passed
constexpr float kStop = 1.5f;             // metres: the last open waypoint is reached
constexpr float kWalkReach = 0.6f;        // metres: a walking point is reached
constexpr float kBoomRest = -19.8f;       // degrees: the boom is up
constexpr float kAim = 0.5f;              // degrees: the body points at its target

const char* const kArmButtons[] = {"BaseLeft", "BaseRight", "Arm1Up", "Arm1Down"};
constexpr Action kWalkKeys[] = {Action::Throttle, Action::SteerLeft, Action::Brake, Action::SteerRight};

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }
float Heading(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
float Delta(float from, float to) {
    float d = Mathf::Repeat360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}
float Bearing(Vec2 from, Vec2 to) { return std::atan2(to.x - from.x, to.y - from.y) * Mathf::Rad2Deg; }

struct Waypoint {
    int number = 0;
    Vec2 at{0, 0};
    std::weak_ptr<GameObject> object;
    bool seen = false;  // shown at least once
};

// Every "Wnn" below `root`, in number order.
void CollectWaypoints(Transform& t, std::vector<Waypoint>& out) {
    static const std::regex kName("W([0-9]{2})");
    std::smatch m;
    const std::string& name = t.gameObject().name;
    if (std::regex_match(name, m, kName))
        out.push_back({std::stoi(m[1]), Flat(t.position()), t.gameObject().shared_from_this()});
    for (Transform* c : t.children()) CollectWaypoints(*c, out);
}

struct Report {
    double seconds = 0, driven = 0, walked = 0;
    int collisions = 0;
    std::string outcome;
};

}  // namespace

struct Autopilot::State {
    World& world;
    std::optional<int> only;
    std::ostream& out;
    Recorder* recorder = nullptr;

    // the level in play
    std::weak_ptr<GameObject> levelRoot;
    int level = -1;
    std::vector<Waypoint> route;
    size_t next = 0;
    double started = 0;
    Report report;
    bool reported = false;
    bool nextClicked = false;
    Vec2 lastTruck{0, 0};
    bool haveLastTruck = false;
    float lastSpeed = 0;
    double stuckSince = -1, reverseUntil = -1;
    Vec2 lastWalker{0, 0};
    bool haveLastWalker = false;
    std::map<std::string, bool> spannerShown;

    // the whole run
    int completed = 0, failed = 0;
    bool done = false;
    std::string scene;
    double sceneSince = 0;
    std::map<std::string, bool> clicked;  // menu buttons clicked in this scene
    std::map<std::string, bool> held;     // arm buttons held
    bool startedLevel = false;
    float wheel = 2;  // the steering wheel's last value (2: not set yet)

    State(World& w, std::optional<int> l, std::ostream& o) : world(w), only(l), out(o) {}

    double Now() const { return world.time(); }

    // Objects by path, looked up once per scene or level (a path that finds nothing is
    // looked up again).
    std::map<std::string, std::weak_ptr<GameObject>> found;
    GameObject* Find(const std::string& path) {
        auto& slot = found[path];
        if (auto o = slot.lock(); o && !o->IsDestroyed()) return o.get();
        GameObject* o = world.Find(path);
        slot = o ? o->shared_from_this() : std::weak_ptr<GameObject>();
        return o;
    }
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    // Every input goes through here, so that a recording holds all of them.
    bool Give(InputEvent e) {
        if (recorder) recorder->Input(e);
        return ApplyInput(world, e);
    }
    // The autopilot presses the keys the player's mapping has for each action.
    void Key(Action action, bool down) {
        const std::string k = Controls::InputKey(action);
        if (!k.empty() && Input::GetKey(k) != down) Give({"key", k, down ? 1.0 : 0.0});
    }
    void ReleaseKeys() {
        for (Action k : kWalkKeys) Key(k, false);
    }
    void Hold(const std::string& button, bool down) {
        bool& h = held[button];
        if (h == down) return;
        GameObject* o = Find("Canvas/ExcivatorController/" + button);
        if (!o || !o->activeInHierarchy()) {
            h = false;
            return;
        }
        Give({down ? "press" : "release", o->Path()});
        h = down;
    }
    void ReleaseArm() {
        for (const char* b : kArmButtons) Hold(b, false);
    }
    // Clicks a button once while it shows; true when it was clicked now.
    bool ClickOnce(const std::string& path) {
        if (clicked[path] || !Active(path)) return false;
        if (!Give({"click", path})) return false;
        clicked[path] = true;
        return true;
    }
    void Steer(float value) {
        GameObject* wheelObject = Find("Canvas/DrivingScreen/SteeringWheel");
        if (wheelObject && wheelObject->activeInHierarchy()) {
            if (std::abs(value - wheel) > 0.01f && Give({"slider", wheelObject->Path(), value})) wheel = value;
            Key(Action::SteerLeft, false);
            Key(Action::SteerRight, false);
        } else {
            Key(Action::SteerLeft, value < -0.15f);
            Key(Action::SteerRight, value > 0.15f);
        }
    }

    // ---- the menus
    void Menus() {
        if (scene == "MainMenu" && !Active("Canvas/Loading")) ClickOnce("Canvas/Menu/PlayButton");
        if (scene == "LevelSelection") {
            ClickOnce("Canvas/Modes/CareerButton");
            ClickOnce("Canvas/Levels/Level1");
        }
    }

    // ---- a level
    bool Available(const Waypoint& w) const {
        auto o = w.object.lock();
        if (!o || o->IsDestroyed()) return true;  // a chain point removes itself once passed
        Transform* parent = o->transform().parent();
        return !parent || parent->gameObject().activeInHierarchy();
    }
    size_t LastOpen() const {
        size_t last = next;
        while (last + 1 < route.size() && Available(route[last + 1])) ++last;
        return last;
    }

    void BeginLevel(GameObject& root, int index) {
        levelRoot = root.shared_from_this();
        level = index;
        route.clear();
        CollectWaypoints(root.transform(), route);
        std::stable_sort(route.begin(), route.end(), [](auto& a, auto& b) { return a.number < b.number; });
        next = 0;
        started = Now();
        report = {};
        reported = nextClicked = haveLastTruck = haveLastWalker = false;
        stuckSince = reverseUntil = -1;
        spannerShown.clear();
        held.clear();
        clicked.clear();
        found.clear();
        wheel = 2;
    }

    void Finish(const std::string& outcome) {
        reported = true;
        report.seconds = Now() - started;
        report.outcome = outcome;
        (outcome == "completed" ? completed : failed)++;
        char line[256];
        std::snprintf(line, sizeof line, "autoplay: level %d %s in %.1f s, driven %.0f m, walked %.0f m, %d collisions",
                      level, outcome.c_str(), report.seconds, report.driven, report.walked, report.collisions);
        out << line << std::endl;
        ReleaseKeys();
        Key(Action::Throttle, false);
        ReleaseArm();
        if (only || outcome != "completed") done = true;
    }

    void Level() {
        const FieldValue levelNo = FindProcessValue("LevelSelection.LevelNO")->get();
        const int index = static_cast<int>(levelNo.Number());
        GameObject* root = Find("Level" + std::to_string(index));
        if (!root) return;
        if (levelRoot.lock().get() != root) BeginLevel(*root, index);
        if (reported) {
            if (!only && Active("Canvas/CompletePanel")) ClickOnce("Canvas/CompletePanel/NextButton");
            return;
        }
        if (Active("Canvas/CompletePanel")) return Finish("completed");
        if (Active("Canvas/FailPanel")) return Finish("failed");
        if (Now() - started > kLevelTimeLimit) return Finish("timed out");

        Measure(*root);
        for (const char* b : {"Canvas/SpannerButton1", "Canvas/SpannerButton2"}) {
            const bool shown = Active(b);
            if (shown && !spannerShown[b]) Give({"click", b});
            spannerShown[b] = shown;
        }
        if (Active("Canvas/ExcivatorController")) return Arm(*root);
        ReleaseArm();
        if (TouchControlCanvas::AnyActive()) return Walk();
        GameObject* truck = Find(root->name + "/Truck");
        Rigidbody* body = truck ? truck->GetComponent<Rigidbody>() : nullptr;
        if (truck && truck->activeInHierarchy() && body && !body->isKinematic && Active("Canvas/DrivingScreen"))
            return Drive(*truck, *body);
        Key(Action::Throttle, false);
        Key(Action::Brake, false);
        Steer(0);
    }

    // Distance covered and knocks taken (a sudden loss of speed the brakes did not ask for).
    void Measure(GameObject& root) {
        GameObject* truck = Find(root.name + "/Truck");
        if (truck && truck->activeInHierarchy()) {
            const Vec2 p = Flat(truck->transform().position());
            const float step = haveLastTruck ? glm::length(p - lastTruck) : 0.0f;
            if (step < 2.0f) report.driven += step;  // longer is a placement by a cut-scene
            lastTruck = p;
            haveLastTruck = true;
            if (Rigidbody* body = truck->GetComponent<Rigidbody>(); body && !body->isKinematic) {
                const float speed = glm::length(Flat(body->velocity()));
                if (lastSpeed - speed > 1.5f && !Controls::Held(Action::Brake)) ++report.collisions;
                lastSpeed = speed;
            } else {
                lastSpeed = 0;
            }
        }
    }

    // Pure pursuit along the open part of the route, with a speed plan for its bends.
    void Drive(GameObject& truck, Rigidbody& body) {
        const Vec2 p = Flat(truck.transform().position());
        const float heading = Heading(truck.transform());
        const Vec2 fwd{std::sin(heading * Mathf::Deg2Rad), std::cos(heading * Mathf::Deg2Rad)};
        const float speed = glm::dot(Flat(body.velocity()), fwd);
        if (route.empty() || next >= route.size()) {
            Key(Action::Throttle, false);
            Key(Action::Brake, speed > 0.5f);
            return Steer(0);
        }
        size_t last = LastOpen();
        // passed: near enough, or already along the leg after it (where a cut-scene leaves
        // the truck, a little past its volume)
        while (next < last) {
            const Vec2 a = route[next].at, b = route[next + 1].at;
            const float along = glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-3f);
            const float aside = glm::length(p - (a + (b - a) * Mathf::Clamp01(along)));
            if (glm::length(p - a) < kReach || (along > 0 && aside < 15.0f)) ++next;
            else break;
        }
        last = LastOpen();
        const bool end = next == last;
        if (end && glm::length(p - route[next].at) < kStop) {
            if (next + 1 < route.size() && Available(route[next + 1])) ++next;
        }

        // the point a lookahead ahead along the open path
        const float look = Mathf::Clamp(4.0f + 0.6f * std::abs(speed), 5.0f, 12.0f);
        Vec2 target = route[next].at;
        {
            Vec2 from = p;
            float left = look;
            for (size_t i = next; i <= last; ++i) {
                const float seg = glm::length(route[i].at - from);
                if (seg >= left) {
                    target = from + (route[i].at - from) * (left / std::max(seg, 1e-3f));
                    break;
                }
                left -= seg;
                from = target = route[i].at;
            }
        }
        const Vec2 to = target - p;
        const Vec2 right{fwd.y, -fwd.x};
        const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, fwd));
        const float dist = std::max(glm::length(to), 1.0f);
        float steer = std::atan(2.0f * kWheelbase * std::sin(alpha) / dist) * Mathf::Rad2Deg / kMaxSteer;

        // the speed wanted: slow for the coming bend, to a crawl at the last open point
        const float toNext = glm::length(route[next].at - p);
        float bendSpeed = kCruise;
        if (end) {
            bendSpeed = 1.5f;
        } else if (next + 1 < route.size()) {
            const float turn = std::abs(Delta(Bearing(next ? route[next - 1].at : p, route[next].at),
                                              Bearing(route[next].at, route[next + 1].at)));
            if (turn > 30.0f) bendSpeed = kCorner;
        }
        float want = std::min(kCruise, std::sqrt(bendSpeed * bendSpeed + 2.0f * kDecel * std::max(0.0f, toNext - kReach)));
        if (std::abs(alpha) > 1.0f) want = std::min(want, 3.0f);

        // stuck against something: back off, turned the other way
        const double now = Now();
        if (now < reverseUntil) {
            Key(Action::Throttle, false);
            Key(Action::Brake, true);
            return Steer(-Mathf::Clamp(steer * 4, -1.0f, 1.0f));
        }
        if (want > 1.0f && std::abs(speed) < 0.3f) {
            if (stuckSince < 0) stuckSince = now;
            if (now - stuckSince > 3.0) {
                reverseUntil = now + 2.0;
                stuckSince = -1;
            }
        } else {
            stuckSince = -1;
        }
        Key(Action::Throttle, speed < want - 0.3f);
        Key(Action::Brake, speed > want + 1.5f && speed > 1.0f);
        Steer(Mathf::Clamp(steer, -1.0f, 1.0f));
    }

    // Walks the driven worker to the next open point with the walking keys (camera-relative).
    void Walk() {
        Key(Action::Throttle, false);
        ReleaseKeys();
        GameObject* canvas = Find("Canvas/ManUi");
        auto* touch = canvas ? canvas->GetComponent<TouchControlCanvas>() : nullptr;
        auto* receiver = touch ? touch->InputReceiver().TryGet() : nullptr;
        if (!receiver || !receiver->gameObject().activeInHierarchy()) return;
        GameObject& walker = receiver->gameObject();
        const Vec2 p = Flat(walker.transform().position());
        if (haveLastWalker) report.walked += std::min(glm::length(p - lastWalker), 1.0f);
        lastWalker = p;
        haveLastWalker = true;
        while (next < route.size() && Available(route[next]) && glm::length(route[next].at - p) < kWalkReach) ++next;
        if (next >= route.size() || !Available(route[next])) return;
        const Vec2 d = glm::normalize(route[next].at - p);
        float camera = 0;
        if (auto* w = walker.GetComponent<CharacterWalker>(); w && w->cameraTransform.TryGet())
            camera = Heading(*w->cameraTransform.TryGet());
        const Vec2 f{std::sin(camera * Mathf::Deg2Rad), std::cos(camera * Mathf::Deg2Rad)};
        const Vec2 r{f.y, -f.x};
        const float ahead = glm::dot(d, f), side = glm::dot(d, r);
        Key(Action::Throttle, ahead > 0.38f);
        Key(Action::Brake, ahead < -0.38f);
        Key(Action::SteerRight, side > 0.38f);
        Key(Action::SteerLeft, side < -0.38f);
    }

    // The arm: aim the body at the dig spot with the boom up, lower it until the bucket has
    // its load, raise it, aim at the truck and hold there while the load pours.
    void Arm(GameObject& root) {
        Key(Action::Throttle, false);
        ReleaseKeys();
        const std::string base = root.name + "/Excavator/Body";
        GameObject* body = Find(base);
        GameObject* boom = Find(base + "/FirstArm");
        GameObject* truck = Find(root.name + "/Truck");
        GameObject* dig = Find(root.name + "/DigTrigger");
        if (!body || !boom || !truck || !dig) return ReleaseArm();
        const bool carrying = Active(base + "/FirstArm/SecondArm/Bucket/DumpTrigger");
        const bool digOpen = dig->activeInHierarchy();
        float boomAngle = boom->transform().localEulerAngles().x;
        if (boomAngle > 180) boomAngle -= 360;
        const Vec2 at = Flat(body->transform().position());
        const Vec2 goal = carrying ? Flat(truck->transform().position()) : Flat(dig->transform().position());
        const float err = Delta(Heading(body->transform()), Bearing(at, goal));
        const bool aimed = std::abs(err) < kAim;
        const bool boomUp = boomAngle <= kBoomRest;
        bool left = false, right = false, up = false, down = false;
        if (!aimed || carrying || !digOpen) {
            up = !boomUp;
            if (boomUp && !aimed) (err > 0 ? right : left) = true;
        } else {
            down = true;  // the dig spot: lower until the load shows
        }
        Hold("BaseLeft", left);
        Hold("BaseRight", right);
        Hold("Arm1Up", up);
        Hold("Arm1Down", down);
    }

    // In a window nothing closes by itself: the autopilot answers the consent form as a
    // headless run is answered, and closes each full-screen ad when it has run its length.
    void Screens() {
        auto& consent = consent::ConsentService::Instance();
        if (consent.Pending()) Give({"consent", "", consent.Settings().accept ? 1.0 : 0.0});
        const ads::NetworkSnapshot shown = ads::Network::Instance().Snapshot();
        if (shown.fullScreen && !shown.fullScreen->closesByItself &&
            shown.now - shown.fullScreen->shownAt >= shown.fullScreen->showLength)
            Give({"closead", "", shown.fullScreen->rewarded ? 1.0 : 0.0});
    }

    bool Step() {
        if (done) return false;
        Screens();
        const std::string now = AutomationHooks::SceneName();
        if (now != scene) {
            scene = now;
            sceneSince = Now();
            clicked.clear();
            held.clear();
            found.clear();
            ReleaseKeys();
        }
        if (only && !startedLevel) {
            startedLevel = true;
            Give({"level", "", static_cast<double>(*only)});
            return true;
        }
        if (scene == "GamePlay") {
            Level();
        } else {
            ReleaseKeys();
            if (!only && completed + failed >= kLevels && scene == "MainMenu") {
                std::string cash;
                if (!AutomationHooks::Pref("TotalCash", cash)) cash = "0";
                int open = 0;
                for (int i = 0; i < kLevels; ++i) {
                    std::string v;
                    open += AutomationHooks::Pref("Level" + std::to_string(i), v) && v == "1";
                }
                out << "autoplay: " << completed << " of " << kLevels << " levels completed, cash " << cash << ", "
                    << open << " levels marked done" << std::endl;
                done = true;
                return false;
            }
            if (failed > 0 && !only) {
                done = true;
                return false;
            }
            if (Now() - sceneSince > kMenuTimeLimit) {
                out << "autoplay: stuck in scene " << scene << std::endl;
                ++failed;
                done = true;
                return false;
            }
            Menus();
        }
        return !done;
    }
};

Autopilot::Autopilot(World& world, std::optional<int> level, std::ostream& out, Recorder* recorder)
    : s_(std::make_unique<State>(world, level, out)) {
    s_->recorder = recorder;
}
Autopilot::~Autopilot() = default;
bool Autopilot::Step() { return s_->Step(); }
int Autopilot::ExitCode() const {
    const int want = s_->only ? 1 : kLevels;
    return s_->failed == 0 && s_->completed >= want ? 0 : 1;
}
double Autopilot::GameSeconds() const { return s_->world.time(); }

}  // namespace gw
