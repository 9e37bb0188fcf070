// Controls: the player's actions and the keys and gamepad buttons that work them. Every
// place the game asks "is the throttle held?" asks here, so a remapped key works
// everywhere at once: driving, walking, the camera, the reset, pause, the horn and the
// eight arm buttons.
//
// Each action has up to two keys (Input key names: "W", "Up", "Space") and one gamepad
// button (a name such as "A", "DPadUp", "LeftShoulder"; the host reports a held pad
// button as the Input key "Pad." + name). An input works one action only: binding a key
// or a button another action has swaps the two.
//
// The mapping is saved as one line of text (Serialize / Parse), e.g.
//   "Throttle=W,Up/DPadUp;Brake=S,Down/DPadDown;..."
// Actions left out keep their defaults, so a mapping saved before an action existed
// still reads. Anything else wrong (an unknown action, key or button, a key bound
// twice, broken punctuation) rejects the whole text, and the defaults stay.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class Action {
    Throttle,    // drive forward; walk forward on foot
    Brake,       // brake, then reverse; walk back
    SteerLeft,   // steer or walk left
    SteerRight,  // steer or walk right
    Handbrake,
    Horn,
    Camera,      // cycles the driving camera
    Reset,       // puts the truck back on its wheels
    Pause,       // pauses and resumes the level
    BaseLeft,    // the eight arm buttons, by the names of their scene objects
    BaseRight,
    Arm1Up,
    Arm1Down,
    Arm2Up,
    Arm2Down,
    BucketUp,
    BucketDown,
    Count
};

inline constexpr int kActionCount = static_cast<int>(Action::Count);
inline constexpr int kKeySlots = 2;  // keys per action; the gamepad button is slot kKeySlots

struct Binding {
    std::array<std::string, kKeySlots> keys;  // Input key names; empty: none
    std::string pad;                          // gamepad button name; empty: none
};

class Controls {
public:
    static constexpr const char* kPadPrefix = "Pad.";  // Input key name of a pad button

    /// The action's name as saved and as scenes name it ("Throttle", "BaseLeft").
    static std::string_view Name(Action action);
    /// What the controls screen calls it, in English (the language table translates it).
    static std::string_view Label(Action action);
    static std::optional<Action> Find(std::string_view name);

    /// Held now by any of its keys or its pad button.
    static bool Held(Action action);
    /// Went down this frame (Input::GetKeyDown of any of its inputs).
    static bool Pressed(Action action);

    static const Binding& Of(Action action);
    static const Binding& DefaultOf(Action action);
    /// The first key of the action ("" when it has none): what a button's key label shows.
    static std::string KeyLabel(Action action);
    /// The Input key that works the action: its first key, else its pad button's key; "" when none.
    static std::string InputKey(Action action);

    /// Binds `input` (a key name for slots 0..kKeySlots-1, a pad button name for slot
    /// kKeySlots; "" clears the slot). Where another slot already holds it, that slot
    /// takes this slot's old input instead (a swap). False when the name is no key or
    /// button the game knows, or the slot is out of range; nothing changes then.
    static bool Assign(Action action, int slot, std::string_view input);
    static void ResetToDefaults();
    /// Every binding differs from its default in no way.
    static bool AreDefaults();

    /// The mapping as one line of text, for the store.
    static std::string Serialize();
    /// Reads a saved mapping. False with `error` set (and the mapping unchanged) when
    /// the text is damaged.
    static bool Parse(std::string_view text, std::string& error);

    static bool IsKeyName(std::string_view name);
    /// Every key and pad button name a binding may hold, for a screen that waits for one.
    static std::vector<std::string> KeyNames();
    static std::vector<std::string> PadNames();
    static bool IsPadName(std::string_view name);
    /// How a pad button is written on screen ("A", "LB", "D-pad up").
    static std::string_view PadLabel(std::string_view pad);
};

}  // namespace gw
