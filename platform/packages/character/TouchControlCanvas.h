// TouchControlCanvas: the on-foot touch controls (a joystick area and a look area) and
// the one character input receiver they drive, chosen by code. On the desktop the keys
// (W/Up, S/Down, A/Left, D/Right) and the gamepad axes ("Horizontal", "Vertical",
// "LookX", "LookY") drive the same receiver. While a canvas is up the keys walk the
// character and no longer drive the vehicle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/character/CharacterInputReceiver.h"

namespace gw {

class TouchControlCanvas : public Component {
    GW_TYPE(TouchControlCanvas)
public:
    Ref<CharacterInputReceiver> inputReceiver;  // the receiver driven; set in the scene or by SetInputReceiver
    float lookSensitivity = 0.2f;  // degrees per pixel dragged across the look area
    float gamepadLookSpeed = 120.0f;  // degrees per second at full "LookX" / "LookY"

    ~TouchControlCanvas() override;

    /// Drives `receiver` from now on; the one driven before is let go (it stands still).
    void SetInputReceiver(Ref<CharacterInputReceiver> receiver);
    Ref<CharacterInputReceiver> InputReceiver() const { return inputReceiver; }
    /// True while any canvas is active and enabled.
    static bool AnyActive();

    /// The joystick area: the stick's position, each axis -1..1 (y forward).
    void SetJoystick(Vec2 stick);
    void ReleaseJoystick();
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
