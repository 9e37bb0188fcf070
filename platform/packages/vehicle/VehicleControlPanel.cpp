/*
 * Carries presses on the driving screen into the input that VehicleControls::screen() returns, and
 * shows the group of controls that fits the current mode. Each Down handler sets a flag that stays
 * set until something clears it, normally the matching Up. In the other direction, Update puts the
 * driven vehicle's steering back on the wheel slider.
 */
#include "platform/packages/vehicle/VehicleControlPanel.h"

#include "platform/core/Math.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "platform/packages/vehicle/VehicleControls.h"

namespace gw {
namespace {

// Returned by reference, so the handlers below write to the shared input and not to a copy.
VehicleInput& Screen() { return VehicleControls::screen(); }

// An empty group is skipped, so a panel can be built without some of the three.
void Show(const Ref<GameObject>& group, bool on) {
    if (GameObject* g = group.TryGet()) g->SetActive(on);
}

}  // namespace

// The flag is not a count: one GasUp ends the press, however many GasDown calls came before it.
// Gas and brake are separate, so both can be held together.
void VehicleControlPanel::GasDown() { Screen().gas = true; }
void VehicleControlPanel::GasUp() { Screen().gas = false; }
void VehicleControlPanel::BrakeDown() { Screen().brake = true; }
void VehicleControlPanel::BrakeUp() { Screen().brake = false; }
void VehicleControlPanel::LeftDown() { Screen().left = true; }
void VehicleControlPanel::LeftUp() { Screen().left = false; }
void VehicleControlPanel::RightDown() { Screen().right = true; }
void VehicleControlPanel::RightUp() { Screen().right = false; }
void VehicleControlPanel::HandbrakeDown() { Screen().handbrake = true; }
void VehicleControlPanel::HandbrakeUp() { Screen().handbrake = false; }
// Keeps the steering in range whatever the slider's own limits are; 1.4 becomes 1.
void VehicleControlPanel::SetSteeringWheel(float value) { Screen().steeringWheel = Mathf::Clamp(value, -1.0f, 1.0f); }

// Chooses the group at once instead of leaving the last shown one up until the first Update.
void VehicleControlPanel::OnEnable() { ShowCurrentMode(); }
void VehicleControlPanel::Update() {
    // Asked again each frame, so a mode changed elsewhere shows up without this panel being told.
    ShowCurrentMode();
    ShowSteering();
}
// A control hidden while held may not send its Up, so the presses are let go here.
void VehicleControlPanel::OnDisable() { VehicleControls::ReleaseAll(); }

void VehicleControlPanel::ShowCurrentMode() {
    // Read once so the three tests agree: at most one of them is true, and the groups for the
    // other modes are switched off.
    const MobileControlMode mode = VehicleControls::mode();
    Show(steeringWheelControls, mode == MobileControlMode::SteeringWheel);
    Show(touchButtonControls, mode == MobileControlMode::TouchButtons);
    Show(tiltControls, mode == MobileControlMode::Tilt);
}

// Without notice: what the wheel shows is no turn of the wheel by the player.
void VehicleControlPanel::ShowSteering() {
    Slider* wheel = steeringWheel.TryGet();
    if (!wheel) return;
    // With no driven vehicle the slider keeps its last value.
    if (VehicleController* vehicle = VehicleController::ActivePlayerVehicle().TryGet(); vehicle && vehicle->IsDriven())
        wheel->SetValueWithoutNotify(vehicle->input().steer);
}

GW_REGISTER(VehicleControlPanel) {
    type.Field("steeringWheelControls", &VehicleControlPanel::steeringWheelControls)
        .Field("touchButtonControls", &VehicleControlPanel::touchButtonControls)
        .Field("tiltControls", &VehicleControlPanel::tiltControls)
        .Field("steeringWheel", &VehicleControlPanel::steeringWheel)
        .Op("GasDown", &VehicleControlPanel::GasDown)
        .Op("GasUp", &VehicleControlPanel::GasUp)
        .Op("BrakeDown", &VehicleControlPanel::BrakeDown)
        .Op("BrakeUp", &VehicleControlPanel::BrakeUp)
        .Op("LeftDown", &VehicleControlPanel::LeftDown)
        .Op("LeftUp", &VehicleControlPanel::LeftUp)
        .Op("RightDown", &VehicleControlPanel::RightDown)
        .Op("RightUp", &VehicleControlPanel::RightUp)
        .Op("HandbrakeDown", &VehicleControlPanel::HandbrakeDown)
        .Op("HandbrakeUp", &VehicleControlPanel::HandbrakeUp)
        .Op("SetSteeringWheel", &VehicleControlPanel::SetSteeringWheel);
}

}  // namespace gw
