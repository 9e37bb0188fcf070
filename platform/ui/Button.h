// Button: a click runs the scene's bindings of onClick, then the listeners code added.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace gw {

class Button : public Selectable {
    GW_TYPE(Button)
public:
    Event onClick;

    /// A click as the player makes one (UiInput calls it at step 3): runs onClick
    /// when usable, else nothing. True when it ran.
    bool Click();

    /// One listener for the whole process, called after every click that ran on any
    /// button (the click sound); empty: none.
    static void SetClickListener(std::function<void(Button&)> listener);
};

}  // namespace gw
