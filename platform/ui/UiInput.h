// UiInput: the player's input to widgets. The windowed host feeds it pointer presses
// at screen points; automation scripts and tests name widgets. Every call here only
// queues: the event reaches the widget at step 3 of the next frame, never inside the
// call. A press is held by its pointer until that pointer's release, which goes to the
// control that took the press even when the pointer has slid off it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/PointerHandler.h"

namespace gw {

class UiInput : public WorldSystem {
public:
    static constexpr int kAnyPointer = -1;

    explicit UiInput(World& world) : world_(world) {}
    /// The world's input to widgets (made on first use).
    static UiInput& Of(World& world) { return world.System<UiInput>(); }

    /// Queues a click on the button of `widget` (its own or its nearest ancestor's).
    /// False, with an error logged, when there is no button. At delivery a button that
    /// is inactive, disabled or not interactable does nothing.
    bool Click(GameObject& widget);
    /// Queues a press on `widget` by `pointerId` (kAnyPointer: the lowest free id from
    /// 1); returns the id. The press reaches the PointerHandlers of the widget or of its
    /// nearest ancestor that has some.
    int Press(GameObject& widget, int pointerId = kAnyPointer);
    /// Queues the release of every pointer holding a press on `widget`, lifted over it
    /// (so a button pressed and released this way is also clicked).
    void Release(GameObject& widget);
    /// Queues the release of `pointerId`, lifted where it was pressed.
    void Release(int pointerId);
    /// Queues a pointer going down at a screen point (pixels from the top-left).
    void PointerDown(int pointerId, const Vec2& screenPoint);
    /// Queues a pointer coming up at a screen point; a button is clicked when the press
    /// and the release were both on it.
    void PointerUp(int pointerId, const Vec2& screenPoint);
    /// Queues moving the slider of `widget` to `value` (as the player drags it). False,
    /// with an error logged, when the widget has no Slider.
    bool SetSlider(GameObject& widget, float value);
    /// Queues typing `text` into the input field of `widget` (it replaces the text, then
    /// editing ends). False, with an error logged, when the widget has no InputField.
    bool Type(GameObject& widget, std::string text);

    bool IsHeld(int pointerId) const { return held_.count(pointerId) > 0; }
    /// The object whose handlers took `pointerId`'s press, or null.
    GameObject* HeldObject(int pointerId) const;

private:
    struct Hold {
        std::weak_ptr<GameObject> target;    // the object whose handlers took the press
        std::weak_ptr<GameObject> widget;    // the object pressed
        std::vector<std::weak_ptr<Component>> handlers;
        std::weak_ptr<Component> button;     // clicked if the release is over it too
        Vec2 position{0, 0};
    };
    int FreePointer() const;
    void DeliverDown(int pointerId, GameObject* widget, const Vec2& position);
    /// Ends the hold; `clickOn` is the button under the release (null: none).
    void DeliverUp(int pointerId, Vec2 position, const Component* clickOn);
    Vec2 CentreOf(const GameObject& widget) const;

    World& world_;
    std::map<int, Hold> held_;
    std::set<int> queued_;  // pointers whose press is queued but not delivered yet
};

}  // namespace gw
