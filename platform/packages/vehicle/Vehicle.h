// The one header a script includes for the vehicle package: the driving-control mode,
// the active player vehicle and its controller, and the driving screen's controls.
#pragma once

#include "platform/packages/vehicle/ChaseCamera.h"
#include "platform/packages/vehicle/VehicleControlPanel.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "platform/packages/vehicle/VehicleControls.h"
#include "platform/packages/vehicle/VehicleInput.h"
#include "platform/packages/vehicle/VehicleSounds.h"
#include "platform/physics/Rigidbody.h"
