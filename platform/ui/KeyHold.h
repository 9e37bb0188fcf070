// KeyHold: a key that works the press-and-hold control of its object, for players at a
// keyboard or a gamepad. While `key` is held, the object's PointerHandlers hear a press
// (pointer kKeyPointer); letting go of the key releases it. The optional `keyLabel`
// shows the key's name on the control.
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

    std::string key;      // an Input key name: "Q", "Space", "Up"
    Ref<Text> keyLabel;   // shows `key` (optional)

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Send(bool down);
    bool held_ = false;   // pressed by the key now
    bool stale_ = false;  // held since before the control appeared: wait for it to come up
};

}  // namespace gw
