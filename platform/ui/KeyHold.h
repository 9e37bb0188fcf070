// KeyHold: a key that works the press-and-hold control of its object, for players at a
// keyboard or a gamepad. While the `action` (a Controls action: its keys and pad button,
// as the player mapped them) or else the plain `key` is held, the object's
// PointerHandlers hear a press (pointer kKeyPointer); letting go releases it. The
// optional `keyLabel` shows the key on the control, and follows a remapping.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace gw {

class KeyHold : public Component {
    GW_TYPE(KeyHold)
public:
    static constexpr int kKeyPointer = -100;  // the pointer id a key presses with

    std::string action;   // a Controls action name: "BaseLeft"; wins over `key`
    std::string key;      // an Input key name: "Q", "Space", "Up"
    Ref<Text> keyLabel;   // shows `key` (optional)

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Send(bool down);
    bool Down() const;
    bool WentDown() const;
    void ShowLabel();
    bool held_ = false;   // pressed by the key now
    bool stale_ = false;  // held since before the control appeared: wait for it to come up
};

}  // namespace gw
