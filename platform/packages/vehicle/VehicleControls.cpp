/*
 * Holds the control mode and the on-screen control state as two process-wide values shared by
 * widgets, automation and vehicles. Widgets write through the reference from screen(), and
 * vehicles read the same object in their physics step. A process reset restores wheel mode and
 * released controls.
 */
#include "platform/packages/vehicle/VehicleControls.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace gw {
namespace {

MobileControlMode gMode = MobileControlMode::SteeringWheel;
VehicleInput gScreen;

void RegisterModeValue() {
    // Automation: set VehicleControls.mode 1
    RegisterProcessValue("VehicleControls.mode",
                         ProcessValue{[] { return FieldValue(static_cast<int>(gMode)); },
                                      [](const FieldValue& v) {
                                          // The type is tested first, so a value of another type
                                          // throws without reaching SetModeIndex and its log
                                          // message.
                                          if (!v.Is<int64_t>() || !VehicleControls::SetModeIndex(static_cast<int>(v.As<int64_t>())))
                                              throw std::invalid_argument("VehicleControls.mode takes 0, 1 or 2");
                                      }});
}
// The comma expression runs the registration during static initialization, with no explicit call
// needed.
const bool gRegistered = (RegisterModeValue(), true);

}  // namespace

GW_PROCESS_RESET(VehicleControls) {
    gMode = MobileControlMode::SteeringWheel;
    gScreen = VehicleInput{};
}

MobileControlMode VehicleControls::mode() { return gMode; }
void VehicleControls::SetMode(MobileControlMode mode) { gMode = mode; }

bool VehicleControls::SetModeIndex(int index) {
    if (index < 0 || index > 2) {
        Log::Error("VehicleControls: no driving-control mode " + std::to_string(index) + " (0, 1 or 2)");
        return false;
    }
    gMode = static_cast<MobileControlMode>(index);
    return true;
}

VehicleInput& VehicleControls::screen() { return gScreen; }
void VehicleControls::ReleaseAll() { gScreen = VehicleInput{}; }

}  // namespace gw
