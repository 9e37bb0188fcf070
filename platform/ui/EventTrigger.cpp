/*
 * Counts the pointers holding the control and raises the matching event on each press and release.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

void EventTrigger::OnPointerDown(const PointerEventData&) {
    ++held_;
    onPointerDown.Invoke();
}

void EventTrigger::OnPointerUp(const PointerEventData&) {
    // A release with no counted press leaves the count at zero.
    if (held_ > 0) --held_;
    onPointerUp.Invoke();
}

GW_REGISTER(EventTrigger) { type.Field("onPointerDown", &EventTrigger::onPointerDown).Field("onPointerUp", &EventTrigger::onPointerUp); }

}  // namespace gw
