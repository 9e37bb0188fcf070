#include "platform/packages/character/TouchControlCanvas.h"

#include <algorithm>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/World.h"

namespace gw {
namespace {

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

Vec2 KeysAndGamepad() {
    Vec2 m(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    for (const ActionBinding& k : kActions)
        if (Controls::Held(k.action)) m += k.direction;
    return m;
}

}  // namespace

TouchControlCanvas::~TouchControlCanvas() { Drop(this); }

bool TouchControlCanvas::AnyActive() { return !gActive.empty(); }

void TouchControlCanvas::SetInputReceiver(Ref<CharacterInputReceiver> receiver) {
    if (receiver == inputReceiver) return;
    if (CharacterInputReceiver* old = inputReceiver.TryGet()) old->Clear();
    inputReceiver = std::move(receiver);
}

void TouchControlCanvas::SetJoystick(Vec2 stick) { stick_ = glm::clamp(stick, Vec2(-1), Vec2(1)); }
void TouchControlCanvas::ReleaseJoystick() { stick_ = Vec2(0); }
void TouchControlCanvas::DragLook(Vec2 pixels) { dragged_ += pixels; }

void TouchControlCanvas::OnEnable() {
    Drop(this);
    gActive.push_back(this);
}

void TouchControlCanvas::OnDisable() {
    Drop(this);
    stick_ = dragged_ = Vec2(0);
    if (CharacterInputReceiver* r = inputReceiver.TryGet()) r->Clear();
}

void TouchControlCanvas::Update() {
    const Vec2 look = dragged_ * lookSensitivity +
                      Vec2(Input::GetAxis("LookX"), Input::GetAxis("LookY")) * gamepadLookSpeed * Time::deltaTime();
    dragged_ = Vec2(0);
    CharacterInputReceiver* r = inputReceiver.TryGet();
    if (!r) return;  // no receiver chosen yet
    r->SetMove(stick_ + KeysAndGamepad());
    r->SetLook(look);
}

GW_REGISTER(TouchControlCanvas) {
    type.Field("inputReceiver", &TouchControlCanvas::inputReceiver)
        .Field("lookSensitivity", &TouchControlCanvas::lookSensitivity)
        .Field("gamepadLookSpeed", &TouchControlCanvas::gamepadLookSpeed)
        .Op("SetInputReceiver", &TouchControlCanvas::SetInputReceiver)
        .Op("SetJoystick", &TouchControlCanvas::SetJoystick)
        .Op("ReleaseJoystick", &TouchControlCanvas::ReleaseJoystick)
        .Op("DragLook", &TouchControlCanvas::DragLook);
}

}  // namespace gw
