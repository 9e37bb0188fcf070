/*
 * Records a run as text and gives what is needed to play it back and compare it. Recorder writes a
 * header, one line per input tagged with its frame, a hash line per second and an end line.
 * ReadRecording turns that text back into a Recording, and ApplyInput performs its events on a
 * world. SecondHasher calls StateHash as game time passes whole seconds, so two runs can be
 * compared second by second.
 */
#include "platform/host/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/host/AutomationHooks.h"
#include "platform/sdk/ads/Network.h"
#include "platform/sdk/consent/ConsentService.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace gw {
namespace {

// FNV-1a, 64 bits.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so order counts as well as content. The
    // product wraps at 64 bits, which is well defined for unsigned numbers.
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Includes the closing zero, so "ab" then "c" hashes differently from "a" then "bc".
    void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
    // Hashes the raw bytes, so a value's type matters too: the same number in a wider type gives
    // another hash. Types with padding do not belong here.
    template <class T>
    void Value(const T& v) { Bytes(&v, sizeof v); }
};

// Visits the object before its children, in their order, so renaming, reordering or reparenting
// changes the hash. The pose is compared bit by bit, without tolerance.
void HashObject(Hasher& h, GameObject& o) {
    h.Text(o.name);
    h.Value(o.activeSelf());
    const Vec3 p = o.transform().position();
    const Quat q = o.transform().rotation();
    const float pose[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    h.Bytes(pose, sizeof pose);
    for (Transform* c : o.transform().children()) HashObject(h, c->gameObject());
}

}  // namespace

bool ApplyInput(World& world, const InputEvent& e, std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (e.kind == "key") {
        Input::SetKey(e.target, e.value != 0);
        return true;
    }
    // A refused call falls through to fail, which stores the reason when `why` is given and
    // returns false. The kinds up to "level" need no scene object and so come before the lookup by
    // target.
    if (e.kind == "consent") return consent::ConsentService::Instance().AnswerForm(e.value != 0) || fail("no consent form");
    if (e.kind == "closead") return ads::Network::Instance().CloseFullScreenAd(e.value != 0) || fail("no ad on screen");
    if (e.kind == "level") {
        const ProcessValue* level = FindProcessValue("LevelSelection.LevelNO");
        if (!level) return fail("the game has no level choice");
        // The level is set before the load, so the choice is in place when the scene starts.
        level->set(FieldValue(static_cast<int64_t>(e.value)));
        const std::string error = AutomationHooks::Load("GamePlay");
        return error.empty() || fail(error);
    }
    GameObject* o = world.Find(e.target);
    if (!o) return fail("no object at '" + e.target + "'");
    if (e.kind == "slider") return UiInput::Of(world).SetSlider(*o, static_cast<float>(e.value)) || fail("slider refused");
    if (e.kind == "press" || e.kind == "release" || e.kind == "click") {
        const std::string error = AutomationHooks::Pointer(e.kind, *o);
        return error.empty() || fail(error);
    }
    return fail("unknown input '" + e.kind + "'");
}

uint64_t StateHash(World& world) {
    Hasher h;
    for (GameObject* root : world.Roots()) HashObject(h, *root);
    for (const TouchedKey& k : PlayerPrefs::Current().TouchedKeys()) {
        h.Text(k.key);
        h.Text(k.ValueText());
    }
    h.Value(world.time());
    h.Value(world.frameCount());
    h.Value(world.timeScale());
    return h.h;
}

// A tick that crosses several seconds reports each with the same hash: with next_ at 3 and a time
// of 5.2 it returns 3, 4 and 5 and leaves next_ at 6. The scene is walked only when a second has
// been reached.
std::vector<std::pair<long long, uint64_t>> SecondHasher::AfterTick(World& world) {
    std::vector<std::pair<long long, uint64_t>> out;
    const double now = world.time();
    if (now >= static_cast<double>(next_)) {
        const uint64_t hash = StateHash(world);
        while (now >= static_cast<double>(next_)) out.emplace_back(next_++, hash);
    }
    return out;
}

std::string HashText(uint64_t hash) {
    // Zero-padded to 16 digits, because ReadRecording refuses any other length: 255 becomes
    // "00000000000000ff".
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

Recorder::Recorder(std::ostream& out) : out_(out) { out_ << "groundworks-replay 1\n"; }

void Recorder::Input(const InputEvent& e) {
    out_ << frame_ << ' ' << e.kind;
    if (!e.target.empty()) out_ << ' ' << e.target;
    if (e.kind == "slider") {
        char v[32];
        // Nine significant digits bring any float back exactly, and ApplyInput uses the slider's
        // value as a float. Pointer kinds get no value, and the rest are written as whole numbers.
        std::snprintf(v, sizeof v, "%.9g", e.value);
        out_ << ' ' << v;
    } else if (e.kind != "press" && e.kind != "release" && e.kind != "click") {
        out_ << ' ' << static_cast<long long>(e.value);
    }
    out_ << '\n';
}

void Recorder::Hash(long long second, uint64_t hash) { out_ << "hash " << second << ' ' << HashText(hash) << '\n'; }

void Recorder::End() { out_ << "end " << frame_ << '\n' << std::flush; }

// Fills `out` while reading, so after a failure it holds the lines before the bad one. Errors
// quote the line with its number, counting blank lines.
bool ReadRecording(std::istream& in, Recording& out, std::string& error) {
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why + ": " + line;
        return false;
    };
    if (!std::getline(in, line) || line != "groundworks-replay 1") {
        number = 1;
        return bad("not a recording of this game");
    }
    number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "hash") {
            long long second = 0;
            std::string hex;
            if (!(words >> second >> hex) || hex.size() != 16) return bad("a hash line is 'hash SECOND HEX'");
            // A second given twice keeps its later hash.
            out.hashes[second] = std::stoull(hex, nullptr, 16);
            continue;
        }
        if (first == "end") {
            if (!(words >> out.end)) return bad("'end' takes the last frame");
            continue;
        }
        long long frame = 0;
        try {
            size_t used = 0;
            frame = std::stoll(first, &used);
            // The whole word must be the number: "12a" stops after two of its three characters and
            // is refused.
            if (used != first.size() || frame < 0) return bad("a line starts with its frame");
        } catch (...) {
            return bad("a line starts with its frame");
        }
        InputEvent e;
        if (!(words >> e.kind)) return bad("a frame without an input");
        const bool pointer = e.kind == "press" || e.kind == "release" || e.kind == "click";
        if (e.kind == "key" || e.kind == "slider" || pointer) {
            if (!(words >> e.target)) return bad("'" + e.kind + "' takes what it acts on");
        } else if (e.kind != "consent" && e.kind != "closead" && e.kind != "level") {
            return bad("unknown input '" + e.kind + "'");
        }
        // Mirrors what Recorder::Input writes: pointer kinds end with their target, all others
        // with a number.
        if (!pointer && !(words >> e.value)) return bad("'" + e.kind + "' takes a value");
        std::string extra;
        if (words >> extra) return bad("more than one input on a line");
        out.inputs.emplace(frame, e);
    }
    return true;
}

}  // namespace gw
