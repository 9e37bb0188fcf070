// What drives a vehicle: the on-screen controls as the widgets leave them, and the
// summed-up request a vehicle acts on in one physics step.
#pragma once

namespace gw {

/// The on-screen driving controls (VehicleControls::screen()): the widgets of the
/// driving screen set them, and automation may too. Which of them steer depends on the
/// control mode; the pedals count in every mode.
struct VehicleInput {
    float steeringWheel = 0;  // the on-screen wheel, -1 full left .. 1 full right
    bool left = false;        // touch buttons
    bool right = false;
    bool gas = false;         // pedals
    bool brake = false;       // brakes while rolling forward, then backs up
    bool handbrake = false;
};

/// A vehicle's request for one step, every source summed and clamped.
struct DriveInput {
    float throttle = 0;   // 0..1 forward
    float reverse = 0;    // 0..1 brake pedal: brakes while rolling forward, then backs up
    float steer = 0;      // -1 left .. 1 right
    float handbrake = 0;  // 0..1
};

}  // namespace gw
