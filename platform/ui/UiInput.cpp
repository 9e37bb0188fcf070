/*
 * Turns clicks, presses, typing and slider moves into events that widgets receive later. The
 * public calls post a closure to the world, and those given a widget hold it by weak pointer,
 * since it may be gone by delivery. DeliverDown opens a Hold in held_ for the pointer; DeliverUp
 * closes it, calls the handlers that were recorded and clicks the button if the release was over
 * it. queued_ covers the gap between posting a press and delivering it.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"

namespace gw {
namespace {

std::weak_ptr<GameObject> WeakOf(GameObject& o) { return o.shared_from_this(); }

template <class T>
std::weak_ptr<T> WeakOf(T& c) {
    // shared_from_this gives a pointer to a base type; the unchecked cast back holds because `c`
    // is already a T.
    return std::static_pointer_cast<T>(c.shared_from_this());
}

void Ignored(const char* what, const GameObject& widget) {
    Log::Info(std::string(what) + " on '" + widget.Path() + "' ignored: it is not active or not interactable");
}

}  // namespace

bool UiInput::Click(GameObject& widget) {
    Button* button = UiLayout::ClickTarget(&widget);
    if (!button) {
        Log::Error("Click: '" + widget.Path() + "' has no Button");
        return false;
    }
    world_.Post([b = WeakOf(*button)] {
        auto button = b.lock();
        // A lock can succeed on a destroyed button that something still owns, hence the second
        // test. The caller already got true for queueing, so a refused click is just logged.
        if (button && !button->IsDestroyed() && !button->Click()) Ignored("Click", button->gameObject());
    });
    return true;
}

int UiInput::FreePointer() const {
    // Ids with a queued press count as taken, or two presses queued in one frame would share an
    // id: with 1 held and 2 queued this gives 3.
    int id = 1;
    while (held_.count(id) || queued_.count(id)) ++id;
    return id;
}

int UiInput::Press(GameObject& widget, int pointerId) {
    const int id = pointerId == kAnyPointer ? FreePointer() : pointerId;
    queued_.insert(id);
    world_.Post([this, id, w = WeakOf(widget)] {
        // Done before the widget is checked, so a widget that has gone does not keep its pointer
        // id taken.
        queued_.erase(id);
        auto widget = w.lock();
        if (widget && !widget->IsDestroyed() && widget->activeInHierarchy())
            DeliverDown(id, widget.get(), CentreOf(*widget));
    });
    return id;
}

void UiInput::Release(GameObject& widget) {
    world_.Post([this, w = WeakOf(widget)] {
        auto widget = w.lock();
        std::vector<int> ids;
        for (const auto& [id, hold] : held_)
            if (widget && (hold.widget.lock() == widget || hold.target.lock() == widget)) ids.push_back(id);
        // The ids are collected first because DeliverUp erases from held_, which would break a
        // loop over the map; each is looked up again since an earlier release runs handlers.
        for (int id : ids)
            if (auto it = held_.find(id); it != held_.end())
                DeliverUp(id, it->second.position, it->second.button.lock().get());
    });
}

void UiInput::Release(int pointerId) {
    world_.Post([this, pointerId] {
        auto it = held_.find(pointerId);
        // Passing the hold's own button as the one under the release makes DeliverUp's comparison
        // match, so the button is clicked.
        if (it != held_.end()) DeliverUp(pointerId, it->second.position, it->second.button.lock().get());
    });
}

void UiInput::PointerDown(int pointerId, const Vec2& screenPoint) {
    queued_.insert(pointerId);
    world_.Post([this, pointerId, screenPoint] {
        queued_.erase(pointerId);
        // The hit test runs at delivery, so it sees the widgets as they are then, not as they were
        // when the call was made.
        DeliverDown(pointerId, UiLayout::HitTest(world_, screenPoint), screenPoint);
    });
}

void UiInput::PointerUp(int pointerId, const Vec2& screenPoint) {
    world_.Post([this, pointerId, screenPoint] {
        DeliverUp(pointerId, screenPoint, UiLayout::ClickTarget(UiLayout::HitTest(world_, screenPoint)));
    });
}

bool UiInput::SetSlider(GameObject& widget, float value) {
    Slider* slider = widget.GetComponent<Slider>();
    if (!slider) {
        Log::Error("Slider: '" + widget.Path() + "' has no Slider");
        return false;
    }
    world_.Post([s = WeakOf(*slider), value] {
        auto slider = s.lock();
        if (!slider || slider->IsDestroyed()) return;
        // SetValue does not look at IsUsable and returns nothing, so the check is made here.
        if (slider->IsUsable()) slider->SetValue(value);
        else Ignored("Slider", slider->gameObject());
    });
    return true;
}

bool UiInput::Type(GameObject& widget, std::string text) {
    InputField* field = widget.GetComponent<InputField>();
    if (!field) {
        Log::Error("Type: '" + widget.Path() + "' has no InputField");
        return false;
    }
    world_.Post([f = WeakOf(*field), text = std::move(text)] {
        auto field = f.lock();
        if (field && !field->IsDestroyed() && !field->Type(text)) Ignored("Typing", field->gameObject());
    });
    return true;
}

GameObject* UiInput::HeldObject(int pointerId) const {
    auto it = held_.find(pointerId);
    return it == held_.end() ? nullptr : it->second.target.lock().get();
}

void UiInput::DeliverDown(int pointerId, GameObject* widget, const Vec2& position) {
    // A second press by a pointer still held means its release was lost: end the first.
    if (held_.count(pointerId)) DeliverUp(pointerId, position, nullptr);
    GameObject* target = UiLayout::PressTarget(widget);
    Button* button = UiLayout::ClickTarget(widget);
    // A press on something with neither handlers nor a button leaves no hold behind.
    if (!target && !button) return;
    Hold& hold = held_[pointerId];
    hold.widget = WeakOf(*widget);
    hold.position = position;
    if (button) hold.button = WeakOf(*button);
    if (!target) return;
    hold.target = WeakOf(*target);
    // The handlers enabled now are the ones that can hear the release; one enabled during the hold
    // is not added.
    for (const auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) hold.handlers.push_back(c);
    const PointerEventData event{pointerId, position};
    // Loops over a copy, so the loop does not depend on the Hold staying in place while handlers
    // run.
    for (const auto& weak : std::vector(hold.handlers)) {
        auto c = weak.lock();
        if (!c || !c->isActiveAndEnabled()) continue;
        world_.SafeCall(&c->gameObject(), c->TypeName(), "OnPointerDown",
                        [&] { dynamic_cast<PointerHandler&>(*c).OnPointerDown(event); });
    }
}

void UiInput::DeliverUp(int pointerId, Vec2 position, const Component* clickOn) {
    auto it = held_.find(pointerId);
    if (it == held_.end()) return;
    // Taken out of held_ before any handler runs, so IsHeld is already false inside OnPointerUp
    // and the same hold cannot end twice.
    const Hold hold = std::move(it->second);
    held_.erase(it);
    const PointerEventData event{pointerId, position};
    for (const auto& weak : hold.handlers) {
        auto c = weak.lock();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;  // switched off while held
        world_.SafeCall(&c->gameObject(), c->TypeName(), "OnPointerUp",
                        [&] { dynamic_cast<PointerHandler&>(*c).OnPointerUp(event); });
    }
    auto button = std::static_pointer_cast<Button>(hold.button.lock());
    // The click comes after the handlers have heard the release. A null clickOn, as when a
    // repeated press ends the old hold, never clicks.
    if (button && !button->IsDestroyed() && button.get() == clickOn) button->Click();
}

Vec2 UiInput::CentreOf(const GameObject& widget) const {
    Rect r;
    // A widget with no screen rectangle is pressed at (0, 0).
    return UiLayout::ScreenRect(world_, widget, r) ? r.center() : Vec2(0, 0);
}

}  // namespace gw
