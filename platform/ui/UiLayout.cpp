/*
 * Turns the world's canvases into a flat list of rectangles and answers pointer queries from it.
 * Collect picks the enabled root canvases, sorts them and lets Walk append each subtree;
 * ScreenRect then searches the list from the front and HitTest from the back, so the topmost match
 * wins. Nothing is cached: each of these queries lays the world out afresh, and the nodes hold
 * plain pointers to objects they do not own. PressTarget and ClickTarget need no layout and climb
 * the parents from the object they are given.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace gw {
namespace {

// The search starts at the parent, so a canvas does not count itself. The enabled state of the
// canvas above is not looked at: a canvas nested under a disabled one is still no root.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

Rect ToScreen(const Rect& r, float scale) {
    // Canvas y points up and screen y down, so the rectangle's top edge gives the new y: with a
    // screen height of 1080 and scale 2, y 10 and height 40 become 1080 - 100 = 980.
    return {r.x * scale, float(Screen::height()) - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

void Walk(GameObject& object, const Canvas& canvas, const Rect& parentRect, std::vector<UiNode>& out) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // An object without a RectTransform passes its parent's rectangle on unchanged, so plain
    // grouping objects do not disturb their children.
    const Rect rect = rt ? rt->RectIn(parentRect) : parentRect;
    out.push_back({&object, &canvas, rect, ToScreen(rect, canvas.scaleFactor())});
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeInHierarchy()) Walk(child->gameObject(), canvas, rect, out);
}

template <class T>
bool HasEnabled(const GameObject& object) {
    // Goes on past a disabled match, since a later component of the same or a derived type may be
    // enabled.
    for (const auto& c : object.components())
        if (dynamic_cast<const T*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

GameObject* ParentOf(GameObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

bool TakesHits(const GameObject& object) {
    if (const Image* i = object.GetComponent<Image>(); i && i->raycastTarget && i->isActiveAndEnabled()) return true;
    if (const Text* t = object.GetComponent<Text>(); t && t->raycastTarget && t->isActiveAndEnabled()) return true;
    return HasEnabled<Selectable>(object) || HasEnabled<PointerHandler>(object);
}

}  // namespace

std::vector<UiNode> UiLayout::Collect(const World& world) {
    std::vector<std::pair<const Canvas*, GameObject*>> roots;
    for (const auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = o->GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() && !HasCanvasAbove(*o)) roots.emplace_back(canvas, o.get());
    }
    // Stable, so canvases with equal sortingOrder keep the world's object order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
    std::vector<UiNode> nodes;
    for (const auto& [canvas, object] : roots) {
        const Vec2 size = canvas->size();
        Walk(*object, *canvas, Rect(0, 0, size.x, size.y), nodes);
    }
    return nodes;
}

bool UiLayout::ScreenRect(const World& world, const GameObject& widget, Rect& out) {
    for (const UiNode& n : Collect(world))
        if (n.object == &widget) {
            out = n.screen;
            return true;
        }
    return false;
}

GameObject* UiLayout::HitTest(const World& world, const Vec2& screenPoint) {
    const std::vector<UiNode> nodes = Collect(world);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->screen.Contains(screenPoint) && TakesHits(*it->object)) return it->object;
    return nullptr;
}

GameObject* UiLayout::PressTarget(GameObject* object) {
    for (GameObject* o = object; o; o = ParentOf(*o))
        if (HasEnabled<PointerHandler>(*o)) return o;
    return nullptr;
}

Button* UiLayout::ClickTarget(GameObject* object) {
    for (GameObject* o = object; o; o = ParentOf(*o))
        if (Button* b = o->GetComponent<Button>()) return b;
    return nullptr;
}

}  // namespace gw
