#include "platform/ui/KeyHold.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace gw {

// A key already down when the control appears does not press it: only a fresh press does.
void KeyHold::OnEnable() {
    held_ = false;
    stale_ = !key.empty() && Input::GetKey(key);
    if (Text* label = keyLabel.TryGet()) label->text = key;
}

// A tap shorter than a frame still presses and lets go.
void KeyHold::Update() {
    if (key.empty()) return;
    const bool down = Input::GetKey(key);
    if (stale_) {
        stale_ = down;
        return;
    }
    if (!held_ && (down || Input::GetKeyDown(key))) {
        held_ = true;
        Send(true);
    }
    if (held_ && !down) {
        held_ = false;
        Send(false);
    }
}

// Hidden, the control lets go by itself (as for a finger); the key starts afresh.
void KeyHold::OnDisable() { held_ = stale_ = false; }

void KeyHold::Send(bool down) {
    const PointerEventData event{kKeyPointer, {0, 0}};
    for (const auto& c : gameObject().components()) {
        auto* handler = dynamic_cast<PointerHandler*>(c.get());
        if (!handler || !c->isActiveAndEnabled()) continue;
        if (down) handler->OnPointerDown(event);
        else handler->OnPointerUp(event);
    }
}

GW_REGISTER(KeyHold) { type.Field("key", &KeyHold::key).Field("keyLabel", &KeyHold::keyLabel); }

}  // namespace gw
