// ButtonsInfo: the eight arm-button press flags, the only link between the on-screen arm
// buttons and the arm controller. Process-wide: they outlive a scene, start false when
// the app starts, and the buttons clear them when they are enabled or disabled.
#pragma once

#include "Scenes/scripts/Controlls/ButtonType.h"
#include "Scenes/scripts/Game.h"

namespace groundworks {

class ButtonsInfo {
public:
    ButtonsInfo() = delete;  // never instantiated: only the flags are used

    // In ButtonType order: the flag of button value n is the n-th.
    static inline bool baseLeftPressing = false;
    static inline bool baseRightPressing = false;
    static inline bool arm1upPressing = false;
    static inline bool arm1downPressing = false;
    static inline bool arm2upPressing = false;
    static inline bool arm2downPressing = false;
    static inline bool bucketupPressing = false;
    static inline bool bucketdownPressing = false;

    static constexpr int kCount = 8;
    /// The flag of `button`, or null for a value outside 0..7.
    static bool* Flag(ButtonType button);
};

}  // namespace groundworks
