/*
 * Each frame, turns a fresh press of the named action into a click on the Button of the same
 * object.
 */
#include "platform/ui/KeyClick.h"

#include "platform/core/Controls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace gw {

void KeyClick::Update() {
    const std::optional<Action> a = Controls::Find(action);
    // A name that Controls does not find is ignored without a log line.
    if (!a || !Controls::Pressed(*a)) return;
    if (Button* button = gameObject().GetComponent<Button>(); button && button->IsUsable()) button->Click();
}

GW_REGISTER(KeyClick) { type.Field("action", &KeyClick::action); }

}  // namespace gw
