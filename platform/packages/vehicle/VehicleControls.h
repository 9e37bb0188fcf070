// VehicleControls: the app-wide on-screen driving-control mode and the state of the
// on-screen controls. Process-wide: a mode chosen in one scene stays in force in the
// next, until the app restarts (ResetProcessState).
#pragma once

#include "platform/packages/vehicle/VehicleInput.h"

namespace gw {

/// The on-screen driving-control modes; the values are the saved "Controlls" numbers.
enum class MobileControlMode { SteeringWheel = 0, TouchButtons = 1, Tilt = 2 };

class VehicleControls {
public:
    static MobileControlMode mode();
    static void SetMode(MobileControlMode mode);
    /// Sets the mode by its number (0 wheel, 1 buttons, 2 tilt); any other logs an error.
    static bool SetModeIndex(int index);
    /// The on-screen controls, as the driving screen's widgets leave them.
    static VehicleInput& screen();
    /// Lets go of every on-screen control (the driving screen was hidden).
    static void ReleaseAll();
};

}  // namespace gw
