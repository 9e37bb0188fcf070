// PointerHandler: what a press-and-hold control implements to hear its pointer. A
// component derives from it beside Component (or Script):
//
//   class ButtonsControll : public Script, public PointerHandler {
//       void OnPointerDown(const PointerEventData& e) override { ... }
//       void OnPointerUp(const PointerEventData& e) override { ... }
//   };
//
// The release goes to the control that took the press, wherever the pointer is by then;
// a control that is inactive or disabled at that moment gets no release.
#pragma once

#include "platform/core/Math.h"

namespace gw {

struct PointerEventData {
    int pointerId = 0;        // which finger (or mouse button) this is
    Vec2 position{0, 0};      // screen pixels from the top-left; the widget's centre for presses on a widget
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
};

}  // namespace gw
