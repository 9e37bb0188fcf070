/*
 * Works out a widget's rectangle from its parent's, by anchors, pivot, offset and size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 origin(parent.x, parent.y);
    const Vec2 span(parent.width, parent.height);
    const Vec2 lo = origin + span * anchorMin;
    const Vec2 hi = origin + span * anchorMax;
    // Across a parent 200 wide at x 0, anchors 0 and 1, pivot 0.5, no offset and sizeDelta -20
    // give size 180, pivot at 100 and corner at 10: a margin of 10 on both sides.
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const Vec2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

GW_REGISTER(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace gw
