// RectTransform: where a widget sits inside its parent's rectangle. Anchors are
// fractions of the parent (0,0 bottom-left, 1,1 top-right); when both anchors meet,
// sizeDelta is the widget's size, otherwise what it adds to the anchored span. The
// pivot is the point of the widget that anchoredPosition places. Canvas units, y up.
// A widget without one fills its parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace gw {

class RectTransform : public Component {
    GW_TYPE(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};     // canvas units

    /// This widget's rectangle inside `parent` (canvas units, y up).
    Rect RectIn(const Rect& parent) const;
};

}  // namespace gw
