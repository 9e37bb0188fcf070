// TouchControlCanvas: the on-foot touch controls (a joystick area and a look area) and
// the one character input receiver they drive, chosen by code. On the desktop the keys
// (W/Up, S/Down, A/Left, D/Right) and the gamepad axes ("Horizontal", "Vertical",
// "LookX", "LookY") drive the same receiver. While a canvas is up the keys walk the
// character and no longer drive the vehicle. The joystick's knob shows the way the worker
// is told to walk, whichever of the stick, the keys, the gamepad or the mouse says it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/character/CharacterInputReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gw {

class TouchControlCanvas : public Component {
    GW_TYPE(TouchControlCanvas)
public:
    Ref<CharacterInputReceiver> inputReceiver;  // the receiver driven; set in the scene or by SetInputReceiver
    float lookSensitivity = 0.2f;  // degrees per pixel dragged across the look area
    float gamepadLookSpeed = 120.0f;  // degrees per second at full "LookX" / "LookY"
    Ref<RectTransform> joystick;      // the joystick's base: a drag on it works the stick (optional)
    Ref<RectTransform> joystickKnob;  // moved from the base's centre by the walking input (optional)
    float knobTravel = 100.0f;        // canvas units the knob moves at full input
    Ref<Text> keysCaption;            // shows the walking keys as mapped ("W A S D") (optional)

    ~TouchControlCanvas() override;

    /// Drives `receiver` from now on; the one driven before is let go (it stands still).
    void SetInputReceiver(Ref<CharacterInputReceiver> receiver);
    Ref<CharacterInputReceiver> InputReceiver() const { return inputReceiver; }
    /// True while any canvas is active and enabled.
    static bool AnyActive();

    /// The joystick area: the stick's position, each axis -1..1 (y forward).
    void SetJoystick(Vec2 stick);
    void ReleaseJoystick();
    /// The stick for a pointer at `point` on a joystick base that fills `base` (screen
    /// pixels, y down): its offset from the centre over the half size, inside the circle.
    static Vec2 StickAt(const Rect& base, Vec2 point);
    /// Where the walking input points, the stick's and the keys' and gamepad's together,
    /// each axis -1..1, no longer than 1.
    Vec2 Walking() const;
    /// The walking keys as mapped, forward, left, back and right ("W A S D").
    static std::string WalkingKeys();
    /// The look area: a drag of `pixels` since the last frame (x right, y up).
    void DragLook(Vec2 pixels);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vec2 stick_{0, 0};
    Vec2 dragged_{0, 0};  // pixels since the last frame
};

}  // namespace gw
