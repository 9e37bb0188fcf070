// EventTrigger: a press-and-hold widget for scenes. It raises onPointerDown when a finger
// (or the mouse) goes down on it and onPointerUp when that finger lifts, wherever it is
// by then, so scene bindings can hold an on-screen pedal down.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace gw {

class EventTrigger : public Component, public PointerHandler {
    GW_TYPE(EventTrigger)
public:
    Event onPointerDown;  // the press
    Event onPointerUp;    // the release of the pointer that pressed

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    bool IsHeld() const { return held_ > 0; }

private:
    int held_ = 0;  // pointers holding it now
};

}  // namespace gw
