/*
 * Turns the player's actions into questions to Input through one mapping that can change while the
 * game runs. Table() holds the fixed names and defaults, and Current() the live bindings, which
 * Held, Pressed and the label methods read on each call, so a change shows at the next question.
 * Assign edits the live mapping in place by swapping, while Parse builds a separate one and
 * installs it once the whole text has passed. Both keep the rule that one input works one action,
 * and Serialize writes what Parse reads.
 */
#include "platform/core/Controls.h"

#include <algorithm>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/ProcessState.h"

namespace gw {
namespace {

struct ActionInfo {
    Action action;
    // Written into saved mappings and matched by Find, so renaming one makes Parse reject stored
    // text that uses the old name.
    const char* name;
    const char* label;
    Binding byDefault;
};

// The defaults are the keys the game had before it could remap: WASD and the arrows,
// Space, H, C, R, Escape, and the arm's pairs Q/E T/G I/K O/L.
const std::array<ActionInfo, kActionCount>& Table() {
    // Rows must stand in the enum's order, because Name, Label and DefaultOf index by the action's
    // number. A new action needs a row too: a missing one would be zeroed, with a null name that
    // Find and Serialize read.
    static const std::array<ActionInfo, kActionCount> table = {{
        {Action::Throttle, "Throttle", "Accelerate / walk forward", {{"W", "Up"}, "DPadUp"}},
        {Action::Brake, "Brake", "Brake, reverse / walk back", {{"S", "Down"}, "DPadDown"}},
        {Action::SteerLeft, "SteerLeft", "Steer / walk left", {{"A", "Left"}, "DPadLeft"}},
        {Action::SteerRight, "SteerRight", "Steer / walk right", {{"D", "Right"}, "DPadRight"}},
        {Action::Handbrake, "Handbrake", "Hand brake", {{"Space", ""}, "A"}},
        {Action::Horn, "Horn", "Horn", {{"H", ""}, "X"}},
        {Action::Camera, "Camera", "Camera view", {{"C", ""}, "Y"}},
        {Action::Reset, "Reset", "Back on the wheels", {{"R", ""}, "Back"}},
        {Action::Pause, "Pause", "Pause", {{"Escape", ""}, "B"}},
        {Action::BaseLeft, "BaseLeft", "Arm: turn left", {{"Q", ""}, "LeftShoulder"}},
        {Action::BaseRight, "BaseRight", "Arm: turn right", {{"E", ""}, "RightShoulder"}},
        {Action::Arm1Up, "Arm1Up", "Arm: boom up", {{"T", ""}, "LeftStick"}},
        {Action::Arm1Down, "Arm1Down", "Arm: boom down", {{"G", ""}, "RightStick"}},
        {Action::Arm2Up, "Arm2Up", "Arm: bucket in", {{"I", ""}, ""}},
        {Action::Arm2Down, "Arm2Down", "Arm: bucket out", {{"K", ""}, ""}},
        {Action::BucketUp, "BucketUp", "Arm: arm in", {{"O", ""}, ""}},
        {Action::BucketDown, "BucketDown", "Arm: arm out", {{"L", ""}, ""}},
    }};
    return table;
}

struct PadName {
    const char* name;
    const char* label;
};
constexpr PadName kPadNames[] = {
    {"A", "A"},          {"B", "B"},           {"X", "X"},           {"Y", "Y"},
    {"Back", "Select"},  {"Start", "Start"},   {"LeftStick", "L3"},  {"RightStick", "R3"},
    {"LeftShoulder", "LB"}, {"RightShoulder", "RB"}, {"DPadUp", "D-pad ↑"}, {"DPadDown", "D-pad ↓"},
    {"DPadLeft", "D-pad ←"}, {"DPadRight", "D-pad →"},
};

// Letters and digits are left out because IsKeyName accepts them by range. A name added here must
// not contain a semicolon, equals sign, comma or slash, since Serialize separates with them.
constexpr const char* kNamedKeys[] = {"Up", "Down", "Left", "Right", "Space", "Escape", "Return", "Tab",
                                      "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl"};

struct Mapping {
    std::array<Binding, kActionCount> bindings;
    Mapping() {
        for (const ActionInfo& a : Table()) bindings[static_cast<size_t>(a.action)] = a.byDefault;
    }
};

Mapping& Current() {
    static Mapping mapping;
    return mapping;
}

GW_PROCESS_RESET(Controls) { Current() = Mapping(); }

std::string& SlotOf(Binding& b, int slot) { return slot < kKeySlots ? b.keys[static_cast<size_t>(slot)] : b.pad; }

bool HeldKey(const std::string& key) { return !key.empty() && Input::GetKey(key); }
bool PressedKey(const std::string& key) { return !key.empty() && Input::GetKeyDown(key); }
// The prefix keeps button "A" ("Pad.A") apart from key "A". An unbound button must stay empty, or
// HeldKey would ask Input for a bare "Pad.".
std::string PadKey(const std::string& pad) { return pad.empty() ? std::string() : Controls::kPadPrefix + pad; }

// Keeps empty parts, so n separators give n + 1 parts and an empty text gives one empty part. The
// views point into the text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t next = text.find(by, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

/// The mapping's fault, if any: an input bound twice.
std::string Duplicate(const Mapping& m) {
    std::vector<std::pair<std::string, Action>> seen;
    for (int a = 0; a < kActionCount; ++a) {
        const Binding& b = m.bindings[static_cast<size_t>(a)];
        std::vector<std::string> inputs(b.keys.begin(), b.keys.end());
        inputs.push_back(PadKey(b.pad));
        for (const std::string& input : inputs) {
            // Unbound slots are all empty strings and would otherwise count as duplicates of each
            // other. A key given twice to the same action is still caught.
            if (input.empty()) continue;
            for (const auto& [other, action] : seen)
                if (other == input)
                    return "'" + input + "' works both " + std::string(Controls::Name(action)) + " and " +
                           std::string(Controls::Name(static_cast<Action>(a)));
            seen.emplace_back(input, static_cast<Action>(a));
        }
    }
    return {};
}

}  // namespace

std::string_view Controls::Name(Action action) { return Table().at(static_cast<size_t>(action)).name; }
std::string_view Controls::Label(Action action) { return Table().at(static_cast<size_t>(action)).label; }

std::optional<Action> Controls::Find(std::string_view name) {
    for (const ActionInfo& a : Table())
        if (name == a.name) return a.action;
    return std::nullopt;
}

// The reference points into the live mapping, so it stays valid but shows later changes; copy the
// binding to keep an old one. Action::Count makes at() throw.
const Binding& Controls::Of(Action action) { return Current().bindings.at(static_cast<size_t>(action)); }
const Binding& Controls::DefaultOf(Action action) { return Table().at(static_cast<size_t>(action)).byDefault; }

bool Controls::Held(Action action) {
    const Binding& b = Of(action);
    return HeldKey(b.keys[0]) || HeldKey(b.keys[1]) || HeldKey(PadKey(b.pad));
}

bool Controls::Pressed(Action action) {
    const Binding& b = Of(action);
    return PressedKey(b.keys[0]) || PressedKey(b.keys[1]) || PressedKey(PadKey(b.pad));
}

std::string Controls::KeyLabel(Action action) {
    const Binding& b = Of(action);
    return !b.keys[0].empty() ? b.keys[0] : b.keys[1];
}

std::string Controls::InputKey(Action action) {
    const std::string key = KeyLabel(action);
    return key.empty() ? PadKey(Of(action).pad) : key;
}

bool Controls::Assign(Action action, int slot, std::string_view input) {
    if (static_cast<int>(action) < 0 || static_cast<int>(action) >= kActionCount || slot < 0 || slot > kKeySlots)
        return false;
    if (!input.empty() && !(slot < kKeySlots ? IsKeyName(input) : IsPadName(input))) return false;
    Mapping& m = Current();
    std::string& mine = SlotOf(m.bindings[static_cast<size_t>(action)], slot);
    if (mine == input) return true;
    // Clearing skips the swap: an empty input would match every unbound slot and hand each of them
    // this slot's old key.
    if (!input.empty()) {
        // Whoever has the input now takes this slot's old one.
        const int first = slot < kKeySlots ? 0 : kKeySlots, last = slot < kKeySlots ? kKeySlots - 1 : kKeySlots;
        // Only slots of the same kind are searched: 0 to 1 for a key, 2 alone for a button.
        for (Binding& b : m.bindings)
            for (int s = first; s <= last; ++s)
                if (std::string& other = SlotOf(b, s); other == input) other = mine;
    }
    // Written last, since the swap hands out the old value. From the defaults, giving Horn's slot
    // 0 "W" first puts "H" in Throttle's slot 0, then "W" here.
    mine = std::string(input);
    return true;
}

void Controls::ResetToDefaults() { Current() = Mapping(); }

// Slot order counts: Throttle with Up first and W second is no longer the default.
bool Controls::AreDefaults() {
    for (const ActionInfo& a : Table()) {
        const Binding& b = Of(a.action);
        if (b.keys != a.byDefault.keys || b.pad != a.byDefault.pad) return false;
    }
    return true;
}

std::string Controls::Serialize() {
    std::string out;
    for (const ActionInfo& a : Table()) {
        const Binding& b = Of(a.action);
        if (!out.empty()) out += ';';
        // Arm2Up at its default gives "Arm2Up=I/": the slash is written even without a button,
        // because Parse requires it.
        out += std::string(a.name) + "=" + b.keys[0];
        if (!b.keys[1].empty()) out += "," + b.keys[1];
        out += "/" + b.pad;
    }
    return out;
}

bool Controls::Parse(std::string_view text, std::string& error) {
    Mapping m;  // actions the text leaves out keep their defaults
    std::vector<bool> given(kActionCount, false);
    for (std::string_view entry : Split(text, ';')) {
        // An empty entry has neither mark, so an empty text or a trailing semicolon is rejected
        // here.
        const size_t eq = entry.find('='), slash = entry.find('/');
        if (eq == std::string_view::npos || slash == std::string_view::npos || slash < eq) {
            error = "'" + std::string(entry) + "' is not Action=keys/button";
            return false;
        }
        const std::string_view name = entry.substr(0, eq);
        const std::optional<Action> action = Find(name);
        if (!action) {
            error = "there is no action '" + std::string(name) + "'";
            return false;
        }
        if (given[static_cast<size_t>(*action)]) {
            error = std::string(name) + " is given twice";
            return false;
        }
        given[static_cast<size_t>(*action)] = true;
        Binding& b = m.bindings[static_cast<size_t>(*action)];
        const std::vector<std::string_view> keys = Split(entry.substr(eq + 1, slash - eq - 1), ',');
        if (keys.size() > kKeySlots) {
            error = std::string(name) + " has more than " + std::to_string(kKeySlots) + " keys";
            return false;
        }
        // A named action drops all its default keys: "Throttle=W/DPadUp" leaves slot 1 empty
        // instead of Up.
        b.keys = {};
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!keys[i].empty() && !IsKeyName(keys[i])) {
                error = "'" + std::string(keys[i]) + "' (" + std::string(name) + ") is no key";
                return false;
            }
            b.keys[i] = std::string(keys[i]);
        }
        b.pad = std::string(entry.substr(slash + 1));
        if (!b.pad.empty() && !IsPadName(b.pad)) {
            error = "'" + b.pad + "' (" + std::string(name) + ") is no gamepad button";
            return false;
        }
    }
    // Runs on the finished mapping, because defaults that were kept can clash too: "Horn=W/X"
    // alone fails, as Throttle still has W.
    if (std::string twice = Duplicate(m); !twice.empty()) {
        error = twice;
        return false;
    }
    Current() = m;
    return true;
}

bool Controls::IsKeyName(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    return std::any_of(std::begin(kNamedKeys), std::end(kNamedKeys), [&](const char* k) { return name == k; });
}

bool Controls::IsPadName(std::string_view name) {
    return std::any_of(std::begin(kPadNames), std::end(kPadNames), [&](const PadName& p) { return name == p.name; });
}

// Must list just what IsKeyName accepts: 26 letters, 10 digits and the 13 named keys, 49 in all.
std::vector<std::string> Controls::KeyNames() {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    names.insert(names.end(), std::begin(kNamedKeys), std::end(kNamedKeys));
    return names;
}

std::vector<std::string> Controls::PadNames() {
    std::vector<std::string> names;
    for (const PadName& p : kPadNames) names.emplace_back(p.name);
    return names;
}

// An unknown name comes back as the caller's own view, so it lives only as long as the caller's
// text.
std::string_view Controls::PadLabel(std::string_view pad) {
    for (const PadName& p : kPadNames)
        if (pad == p.name) return p.label;
    return pad;
}

}  // namespace gw
