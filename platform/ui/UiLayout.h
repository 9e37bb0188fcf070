// Where widgets are on the screen, in drawing order: canvases in rising sortingOrder,
// inside each a parent before its children and children in sibling order, so that a
// later node lies on top of an earlier one. Only active objects are laid out.
#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Rect.h"
#include "platform/ui/Canvas.h"

namespace gw {

class Button;

struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it is drawn on
    Rect rect;                       // canvas units, from the bottom-left, y up
    Rect screen;                     // screen pixels, from the top-left, y down
};

class UiLayout {
public:
    /// Every active widget under an enabled root canvas, in drawing order.
    static std::vector<UiNode> Collect(const World& world);
    /// The widget's screen rectangle; false when it is not laid out (inactive, no canvas).
    static bool ScreenRect(const World& world, const GameObject& widget, Rect& out);
    /// The topmost widget that takes pointer hits at `screenPoint` (an Image or Text
    /// with raycastTarget, a Selectable or a PointerHandler), or null.
    static GameObject* HitTest(const World& world, const Vec2& screenPoint);
    /// The object that takes pointer presses for a hit on `object`: itself or its
    /// nearest ancestor carrying an enabled PointerHandler; null when none.
    static GameObject* PressTarget(GameObject* object);
    /// The button a click on `object` works: its own or its nearest ancestor's; null when none.
    static Button* ClickTarget(GameObject* object);
};

}  // namespace gw
