// VehicleControlPanel: the driving screen's on-screen controls. It shows the group of
// widgets for the current control mode and hides the others, and its operations are
// what those widgets bind to (press and release of the pedals and buttons, the wheel's
// value). Hiding the panel lets go of every control. The wheel turns with the steering
// the vehicle takes, whether it comes from the wheel itself, the keys or a gamepad.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

namespace gw {

class VehicleControlPanel : public Component {
    GW_TYPE(VehicleControlPanel)
public:
    Ref<GameObject> steeringWheelControls;  // shown in steering-wheel mode (optional)
    Ref<GameObject> touchButtonControls;    // shown in touch-buttons mode (optional)
    Ref<GameObject> tiltControls;           // shown in tilt mode (optional)
    Ref<Slider> steeringWheel;              // the on-screen wheel; shows how the vehicle steers (optional)

    void GasDown();
    void GasUp();
    void BrakeDown();
    void BrakeUp();
    void LeftDown();
    void LeftUp();
    void RightDown();
    void RightUp();
    void HandbrakeDown();
    void HandbrakeUp();
    /// The on-screen wheel's value, -1 full left .. 1 full right.
    void SetSteeringWheel(float value);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowCurrentMode();
    void ShowSteering();
};

}  // namespace gw
