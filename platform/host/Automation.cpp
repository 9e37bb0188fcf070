/*
 * Drives a running game from a text script and checks its state. ParseScript turns the source into
 * numbered lines of words, and AutomationRunner::Run hands them in order to Execute, which acts on
 * the World, the hooks, the type registry or the process values, and passes "expect" lines to
 * Expect. Game frames are run here by the wait and frames commands alone, through the advance
 * callback, so a script must put one of them after an input whose effect needs a frame. A line
 * that cannot be carried out throws Stop and ends the run, while an unmet expectation is counted
 * and the script goes on.
 */
#include "platform/host/Automation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/host/AutomationHooks.h"
#include "platform/host/Options.h"
#include "platform/store/Store.h"

namespace gw {
namespace {

// The wait command multiplies seconds by 60 to get its frame count, so this step and that factor
// must change together.
constexpr double kFrame = 1.0 / 60.0;

// std::stod stops at the first character it cannot use and throws when there is no number or it is
// out of range. Comparing `used` with the length rejects "3x", and the finite test rejects "inf"
// and "nan". `out` may have been written even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A number that a float field or position can hold.
bool ParseFloat(const std::string& s, double& out) {
    // 1e39 is a finite double but lies beyond the float range, so it is refused here before a
    // caller narrows it.
    return ParseNumber(s, out) && std::abs(out) <= std::numeric_limits<float>::max();
}

// The whole word must be consumed: "1.5" stops at the dot and fails. A leading "+" or a value too
// large for long long fails as well.
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseBool(const std::string& s, bool& out) {
    if (s == "true") out = true;
    else if (s == "false") out = false;
    else return false;
    return true;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A word as a scene value: true/false, a whole number, a number, or text.
FieldValue ToValue(const std::string& word) {
    bool b;
    long long i;
    double d;
    // The order decides the type: "3" becomes an integer, "3.0" a double, "3x" text. A whole
    // number too large for ParseInt, such as 99999999999999999999, falls through to the double.
    if (ParseBool(word, b)) return FieldValue(b);
    if (ParseInt(word, i)) return FieldValue(static_cast<int64_t>(i));
    if (ParseNumber(word, d)) return FieldValue(d);
    return FieldValue(word);
}

// The tolerance is relative to `b`, the expected value, but never drops below 1e-4: for 2000 it is
// 0.2, for 0.5 it is 0.0001.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); }

}  // namespace

// Blank and comment-only lines are dropped, so each returned line has at least one word, which
// Execute relies on when it reads the first. An empty result can also mean an empty script;
// `error` is written only on failure, so callers should pass it in empty.
std::vector<ScriptLine> ParseScript(const std::string& source, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        ScriptLine line;
        line.number = number;
        std::string word;
        bool inQuote = false, haveWord = false;
        size_t end = raw.size();
        for (size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            // Inside quotes, spaces and '#' are plain text and a backslash takes the next
            // character literally, so "a\"b" in quotes yields a"b.
            if (inQuote) {
                if (c == '"') inQuote = false;
                else if (c == '\\' && i + 1 < raw.size()) word += raw[++i];
                else word += c;
            } else if (c == '#') {
                end = i;
                break;
            } else if (c == '"') {
                // Marking the word as begun here lets "" count as an empty argument. Quotes do not
                // split words: a"b c"d is the single word ab cd.
                inQuote = haveWord = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                if (haveWord) line.words.push_back(word);
                word.clear();
                haveWord = false;
            } else {
                word += c;
                haveWord = true;
            }
        }
        if (inQuote) {
            error = "line " + std::to_string(number) + ": a quote is not closed: " + raw;
            return {};
        }
        // The last word has no separator after it, so it is stored here; this also covers a word
        // cut off by '#'.
        if (haveWord) line.words.push_back(word);
        if (line.words.empty()) continue;
        line.text = raw.substr(0, end);
        while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t')) line.text.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The world and both streams are held by reference and must outlive the runner.
AutomationRunner::AutomationRunner(World& world, std::function<void(double)> advance, std::ostream& out,
                                   std::ostream& err)
    : world_(world), advance_(std::move(advance)), out_(out), err_(err) {}

// The result's code is 0 when all expectations held, 1 when some failed, and 2 when a line stopped
// the run; the failure count so far is returned in each case.
AutomationResult AutomationRunner::Run(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines) {
        try {
            Execute(line);
        } catch (const Stop& s) {
            err_ << s.message << "\n";
            return {2, failures_};
        }
    }
    if (failures_ > 0) err_ << failures_ << (failures_ == 1 ? " expectation" : " expectations") << " failed\n";
    return {failures_ > 0 ? 1 : 0, failures_};
}

// Always throws, so callers go on as if their check had passed, as Object does when it
// dereferences the pointer.
void AutomationRunner::Bad(const ScriptLine& line, const std::string& why) const {
    throw Stop{"line " + std::to_string(line.number) + ": " + why + ": " + line.text};
}

GameObject& AutomationRunner::Object(const ScriptLine& line, const std::string& path) const {
    GameObject* o = world_.Find(path);
    if (!o) Bad(line, "no object at path '" + path + "'");
    return *o;
}

void AutomationRunner::Frames(long long n) {
    for (long long i = 0; i < n; ++i) advance_(kFrame);
}

void AutomationRunner::Fail(const ScriptLine& line, const std::string& expected, const std::string& found) {
    ++failures_;
    err_ << "line " << line.number << ": " << line.text << "\n  expected " << expected << "\n  found    " << found
         << "\n";
}

void AutomationRunner::Execute(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    // `n` counts the command word too, so need(2) means one argument. It must run before w[1] and
    // later words are read.
    auto need = [&](size_t n) {
        if (w.size() != n) Bad(line, "'" + cmd + "' takes " + std::to_string(n - 1) + " argument(s)");
    };
    double d = 0;
    long long n = 0;

    if (cmd == "wait") {
        need(2);
        if (!ParseNumber(w[1], d) || d < 0 || d > kMaxRunSeconds)
            Bad(line, "wait takes a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxRunSeconds)));
        // Rounds to the nearest whole frame: 0.5 seconds gives 30 frames, 0.01 gives 1, and 0.005
        // gives none.
        Frames(std::llround(d * 60.0));
    } else if (cmd == "frames") {
        need(2);
        if (!ParseInt(w[1], n) || n < 0 || n > kMaxRunFrames)
            Bad(line, "frames takes a whole number from 0 to " + std::to_string(kMaxRunFrames));
        Frames(n);
    } else if (cmd == "click" || cmd == "press" || cmd == "release") {
        need(2);
        GameObject& o = Object(line, w[1]);
        std::string why = AutomationHooks::Pointer(cmd, o);
        // A non-empty string from a hook is taken as the reason it could not act, and ends the
        // run.
        if (!why.empty()) Bad(line, why);
    } else if (cmd == "slider") {
        need(3);
        GameObject& o = Object(line, w[1]);
        if (!ParseFloat(w[2], d)) Bad(line, "slider takes a number");
        std::string why = AutomationHooks::Slider(o, static_cast<float>(d));
        if (!why.empty()) Bad(line, why);
    } else if (cmd == "type") {
        need(3);
        GameObject& o = Object(line, w[1]);
        std::string why = AutomationHooks::Type(o, w[2]);
        if (!why.empty()) Bad(line, why);
    } else if (cmd == "key") {
        need(3);
        if (w[2] != "down" && w[2] != "up") Bad(line, "key takes a key name and down or up");
        Input::SetKey(w[1], w[2] == "down");
    } else if (cmd == "move") {
        need(5);
        GameObject& o = Object(line, w[1]);
        double x, y, z;
        if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y) || !ParseFloat(w[4], z)) Bad(line, "move takes x y z");
        o.transform().SetPosition(Vec3(x, y, z));  // physics takes a moved transform as a teleport
    } else if (cmd == "call") {
        if (w.size() != 2 && w.size() != 3) Bad(line, "call takes PATH:Type.Operation and at most one argument");
        // Searching from the end lets the path itself hold colons and dots. In "A.b/C:Door.Open"
        // the colon is at 5 and the dot at 10, giving path "A.b/C", type "Door" and operation
        // "Open".
        const size_t colon = w[1].rfind(':');
        const size_t dot = w[1].rfind('.');
        if (colon == std::string::npos || dot == std::string::npos || dot < colon)
            Bad(line, "call takes PATH:Type.Operation");
        GameObject& o = Object(line, w[1].substr(0, colon));
        const std::string type = w[1].substr(colon + 1, dot - colon - 1);
        const std::string opName = w[1].substr(dot + 1);
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) Bad(line, "no type '" + type + "'");
        const OpInfo* op = info->FindOp(opName);
        if (!op) Bad(line, type + " has no operation '" + opName + "'");
        // Operations of GameObject act on the object itself, so the component stays null for them.
        Component* c = type == "GameObject" ? nullptr : o.GetComponentByName(type);
        if (type != "GameObject" && !c) {
            // No component was found under that exact name, so one whose type derives from it is
            // accepted; if several do, the last in the list is used.
            for (auto& comp : o.components()) {
                const TypeInfo* ct = TypeRegistry::Instance().Find(comp->TypeName());
                if (ct && ct->IsA(type)) c = comp.get();
            }
            if (!c) Bad(line, "'" + w[1].substr(0, colon) + "' has no " + type);
        }
        FieldValue arg;
        if (w.size() == 3) {
            // A leading '@' passes the object at that path instead of the text.
            if (!w[2].empty() && w[2][0] == '@') arg = FieldValue(Object(line, w[2].substr(1)).shared_from_this());
            else arg = ToValue(w[2]);
        }
        if (op->arg.kind == FieldType::Kind::None && w.size() == 3) Bad(line, opName + " takes no argument");
        if (op->arg.kind != FieldType::Kind::None && w.size() == 2) Bad(line, opName + " takes an argument");
        // ToValue makes "3" an integer, so a float operation needs it converted; otherwise scripts
        // would have to write "3.0".
        if (op->arg.kind == FieldType::Kind::Float && arg.Is<int64_t>()) arg = FieldValue(arg.Number());
        TypeRegistry::Instance().Call(OpTarget{&o, c}, *op, arg);
    } else if (cmd == "set") {
        need(3);
        const ProcessValue* v = FindProcessValue(w[1]);
        if (!v) Bad(line, "no process-wide value '" + w[1] + "'");
        try {
            v->set(ToValue(w[2]));
        } catch (const std::exception& e) {
            // Run catches only Stop, so a rejected value is rethrown as one, with the line's
            // number and text.
            Bad(line, e.what());
        }
    } else if (cmd == "app") {
        need(2);
        if (w[1] == "background") world_.SetApplicationPaused(true);
        else if (w[1] == "return") world_.SetApplicationPaused(false);
        else Bad(line, "app takes background or return");
    } else if (cmd == "ad") {
        need(2);
        std::string why = AutomationHooks::Ad(w[1]);
        if (!why.empty()) Bad(line, why);
    } else if (cmd == "load") {
        need(2);
        std::string why = AutomationHooks::Load(w[1]);
        if (!why.empty()) Bad(line, why);
    } else if (cmd == "expect") {
        Expect(line);
    } else if (cmd == "dump") {
        need(1);
        out_ << AutomationHooks::Dump(world_) << "\n";
    } else {
        Bad(line, "unknown command '" + cmd + "'");
    }
}

// Unmet expectations go to Fail, which returns, while malformed ones go to Bad, which throws. In
// need, `n` counts both "expect" and the kind of check.
void AutomationRunner::Expect(const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() < 2) Bad(line, "expect what?");
    const std::string& what = w[1];
    auto need = [&](size_t n) {
        if (w.size() != n) Bad(line, "'expect " + what + "' takes " + std::to_string(n - 2) + " argument(s)");
    };
    double d = 0;
    if (what == "active") {
        need(4);
        bool want;
        if (!ParseBool(w[3], want)) Bad(line, "expect active takes true or false");
        GameObject* o = world_.Find(w[2]);
        const bool found = o && o->activeInHierarchy();
        // A missing object satisfies "false", so a script can check that something was destroyed;
        // expecting "true" of it stops the run as a bad path.
        if (!o && want) Bad(line, "no object at path '" + w[2] + "'");
        if (found != want) Fail(line, want ? "active" : "inactive", found ? "active" : "inactive");
    } else if (what == "text") {
        need(4);
        GameObject& o = Object(line, w[2]);
        std::string text;
        if (!AutomationHooks::TextOf(o, text)) Bad(line, "'" + w[2] + "' shows no text");
        if (text != w[3]) Fail(line, Quote(w[3]), Quote(text));
    } else if (what == "pref") {
        need(4);
        std::string found;
        // The placeholder is compared like a value, so a script can expect "(absent)" for a key
        // that is not set.
        if (!AutomationHooks::Pref(w[2], found)) found = "(absent)";
        double a, b;
        // Text must match exactly unless both sides are numbers, so a stored "0.50" meets an
        // expected "0.5".
        const bool same = found == w[3] || (ParseNumber(found, a) && ParseNumber(w[3], b) && Near(a, b));
        if (!same) Fail(line, w[3], found);
    } else if (what == "timescale") {
        need(3);
        if (!ParseNumber(w[2], d)) Bad(line, "expect timescale takes a number");
        // The time scale is a float, and 0.1 as a float differs from 0.1 as a double, so an exact
        // comparison would fail.
        if (!Near(world_.timeScale(), d)) Fail(line, w[2], std::to_string(world_.timeScale()));
    } else if (what == "volume") {
        need(3);
        if (!ParseNumber(w[2], d)) Bad(line, "expect volume takes a number");
        const float v = AutomationHooks::ListenerVolume();
        if (!Near(v, d)) Fail(line, w[2], std::to_string(v));
    } else if (what == "log") {
        need(3);
        if (!Log::Contains(w[2])) Fail(line, "a log line containing " + Quote(w[2]), "none");
    } else if (what == "scene") {
        need(3);
        const std::string scene = AutomationHooks::SceneName();
        if (scene != w[2]) Fail(line, w[2], scene);
    } else {
        Bad(line, "unknown expectation '" + what + "'");
    }
}

}  // namespace gw
