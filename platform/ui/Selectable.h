// Selectable: a widget the player works (button, slider, input field). While not
// interactable it still takes pointer hits but does nothing with them.
#pragma once

#include "platform/core/Component.h"

namespace gw {

class Selectable : public Component {
    GW_TYPE(Selectable)
public:
    bool interactable = true;

    /// Interactable, enabled and on an active object: what the player can work now.
    bool IsUsable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace gw
