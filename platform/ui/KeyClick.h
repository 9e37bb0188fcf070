// KeyClick: a Controls action that clicks the button of its object, for players at a
// keyboard or a gamepad (the horn's H). The click is the button's own, so a button that
// is hidden or not interactable ignores the key as it would a pointer.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace gw {

class KeyClick : public Component {
    GW_TYPE(KeyClick)
public:
    std::string action;  // a Controls action name: "Horn"

    void Update() override;
};

}  // namespace gw
