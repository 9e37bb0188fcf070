// ButtonType: which of the excavator's eight arm buttons a control is. The value is the
// index of its press flag in ButtonsInfo; the names are labels only (which joints a
// button moves is the arm controller's business).
#pragma once

namespace groundworks {

enum class ButtonType : int {
    baseLeft = 0,
    baseRight = 1,
    arm1up = 2,
    arm1down = 3,
    arm2up = 4,
    arm2down = 5,
    bucketup = 6,
    bucketdown = 7,
};

}  // namespace groundworks
