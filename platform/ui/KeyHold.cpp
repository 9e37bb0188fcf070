#include "platform/ui/KeyHold.h"

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace gw {

// A key already down when the control appears does not press it: only a fresh press does.
void KeyHold::OnEnable() {
    held_ = false;
    stale_ = Down();
    ShowLabel();
}

bool KeyHold::Down() const {
    if (const std::optional<Action> a = Controls::Find(action)) return Controls::Held(*a);
    return !key.empty() && Input::GetKey(key);
}

bool KeyHold::WentDown() const {
    if (const std::optional<Action> a = Controls::Find(action)) return Controls::Pressed(*a);
    return !key.empty() && Input::GetKeyDown(key);
}

void KeyHold::ShowLabel() {
    Text* label = keyLabel.TryGet();
    if (!label) return;
    const std::optional<Action> a = Controls::Find(action);
    std::string shown = a ? Controls::KeyLabel(*a) : key;
    if (label->text != shown) label->text = std::move(shown);
}

// A tap shorter than a frame still presses and lets go.
void KeyHold::Update() {
    ShowLabel();
    const bool down = Down();
    if (stale_) {
        stale_ = down;
        return;
    }
    if (!held_ && (down || WentDown())) {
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

GW_REGISTER(KeyHold) {
    type.Field("action", &KeyHold::action).Field("key", &KeyHold::key).Field("keyLabel", &KeyHold::keyLabel);
}

}  // namespace gw
