/*
 * Gathers the touch stick, look drags, keys and gamepad, and hands the result to one receiver each
 * Update. Touch handlers store their input in stick_ and dragged_ between frames; the stick stays
 * until it is changed or released, while the drag is used up by the next Update. Enabling and
 * disabling also maintain the shared list behind AnyActive.
 */
#include "platform/packages/character/TouchControlCanvas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/World.h"

namespace gw {
namespace {

// Holds plain pointers without owning them, so OnDisable and the destructor must both take a
// canvas out before it is gone.
std::vector<const TouchControlCanvas*> gActive;  // enabled canvases on active objects

void Drop(const TouchControlCanvas* c) { std::erase(gActive, c); }

// On foot the driving actions walk: forward, back, left and right.
struct ActionBinding {
    Action action;
    Vec2 direction;
};
constexpr ActionBinding kActions[] = {
    {Action::Throttle, {0, 1}}, {Action::Brake, {0, -1}}, {Action::SteerRight, {1, 0}}, {Action::SteerLeft, {-1, 0}},
};

Vec2 InsideCircle(Vec2 v) {
    const float length = glm::length(v);
    return length > 1 ? v / length : v;
}

Vec2 KeysAndGamepad() {
    Vec2 m(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // Opposite actions cancel, and the sum may be longer than 1, as when an axis and an action
    // both point forward; callers shorten it.
    for (const ActionBinding& k : kActions)
        if (Controls::Held(k.action)) m += k.direction;
    return m;
}

}  // namespace

TouchControlCanvas::~TouchControlCanvas() { Drop(this); }

bool TouchControlCanvas::AnyActive() { return !gActive.empty(); }

void TouchControlCanvas::SetInputReceiver(Ref<CharacterInputReceiver> receiver) {
    // Choosing the same receiver again must not clear it, or a walk in progress would be
    // interrupted.
    if (receiver == inputReceiver) return;
    // This canvas stops writing to the old receiver, so its last move would otherwise remain set.
    if (CharacterInputReceiver* old = inputReceiver.TryGet()) old->Clear();
    inputReceiver = std::move(receiver);
}

// Limits each axis separately, so (1, 1) is kept here and shortened to the circle later.
void TouchControlCanvas::SetJoystick(Vec2 stick) { stick_ = glm::clamp(stick, Vec2(-1), Vec2(1)); }
void TouchControlCanvas::ReleaseJoystick() { stick_ = Vec2(0); }
Vec2 TouchControlCanvas::StickAt(const Rect& base, Vec2 point) {
    // A base without area has no half size to divide by, so it reads as centred.
    if (base.width <= 0 || base.height <= 0) return Vec2(0);
    const Vec2 half(base.width * 0.5f, base.height * 0.5f);
    // Screen y runs down, so it is flipped. On a 200 by 100 base at the origin, point (150, 25)
    // gives (50, 25) / (100, 50), or (0.5, 0.5).
    return InsideCircle(Vec2(point.x - base.x - half.x, base.y + half.y - point.y) / half);
}

std::string TouchControlCanvas::WalkingKeys() {
    std::string keys;
    for (Action a : {Action::Throttle, Action::SteerLeft, Action::Brake, Action::SteerRight}) {
        const std::string key = Controls::KeyLabel(a);
        // Skipping an action without a label avoids a doubled space.
        if (key.empty()) continue;
        if (!keys.empty()) keys += ' ';
        keys += key;
    }
    return keys;
}

Vec2 TouchControlCanvas::Walking() const { return InsideCircle(stick_ + KeysAndGamepad()); }

void TouchControlCanvas::DragLook(Vec2 pixels) { dragged_ += pixels; }

void TouchControlCanvas::OnEnable() {
    // Dropping first keeps the canvas in the list once, even if it is enabled twice.
    Drop(this);
    gActive.push_back(this);
}

void TouchControlCanvas::OnDisable() {
    Drop(this);
    // A finger still down at this moment must not leave a walk or a drag waiting for the next
    // enable.
    stick_ = dragged_ = Vec2(0);
    if (RectTransform* knob = joystickKnob.TryGet()) knob->anchoredPosition = Vec2(0);
    if (CharacterInputReceiver* r = inputReceiver.TryGet()) r->Clear();
}

void TouchControlCanvas::Update() {
    // A drag is already a distance, so only the gamepad's rate is multiplied by time: 10 pixels at
    // 0.2 give 2 degrees, however long the frame.
    const Vec2 look = dragged_ * lookSensitivity +
                      Vec2(Input::GetAxis("LookX"), Input::GetAxis("LookY")) * gamepadLookSpeed * Time::deltaTime();
    // Cleared before the receiver check, so drags made without a receiver do not pile up into one
    // large turn later.
    dragged_ = Vec2(0);
    if (RectTransform* knob = joystickKnob.TryGet()) knob->anchoredPosition = Walking() * knobTravel;
    if (Text* caption = keysCaption.TryGet())
        if (std::string keys = WalkingKeys(); caption->text != keys) caption->text = std::move(keys);
    CharacterInputReceiver* r = inputReceiver.TryGet();
    if (!r) return;  // no receiver chosen yet
    // SetMove shortens this sum just as Walking() does, so the knob and the character agree.
    r->SetMove(stick_ + KeysAndGamepad());
    r->SetLook(look);
}

GW_REGISTER(TouchControlCanvas) {
    type.Field("inputReceiver", &TouchControlCanvas::inputReceiver)
        .Field("lookSensitivity", &TouchControlCanvas::lookSensitivity)
        .Field("gamepadLookSpeed", &TouchControlCanvas::gamepadLookSpeed)
        .Field("joystick", &TouchControlCanvas::joystick)
        .Field("joystickKnob", &TouchControlCanvas::joystickKnob)
        .Field("knobTravel", &TouchControlCanvas::knobTravel)
        .Field("keysCaption", &TouchControlCanvas::keysCaption)
        .Op("SetInputReceiver", &TouchControlCanvas::SetInputReceiver)
        .Op("SetJoystick", &TouchControlCanvas::SetJoystick)
        .Op("ReleaseJoystick", &TouchControlCanvas::ReleaseJoystick)
        .Op("DragLook", &TouchControlCanvas::DragLook);
}

}  // namespace gw
