/*
 * Maps a button value to its press flag through one pointer table, which also serves to lower the
 * flags on a process reset. Each flag is published under its own name as well.
 */
#include "Scenes/scripts/ButtonsInfo.h"

namespace groundworks {

static_assert(static_cast<int>(ButtonType::baseLeft) == 0 && static_cast<int>(ButtonType::bucketdown) == 7,
              "button values index the eight press flags");

namespace {

// The order must follow ButtonType, since the value is the index. The assertion above pins the
// first and last values, so a swap in the middle has to be matched here by hand.
bool* const kFlags[ButtonsInfo::kCount] = {
    &ButtonsInfo::baseLeftPressing, &ButtonsInfo::baseRightPressing, &ButtonsInfo::arm1upPressing,
    &ButtonsInfo::arm1downPressing, &ButtonsInfo::arm2upPressing,    &ButtonsInfo::arm2downPressing,
    &ButtonsInfo::bucketupPressing, &ButtonsInfo::bucketdownPressing,
};

}  // namespace

bool* ButtonsInfo::Flag(ButtonType button) {
    const int i = static_cast<int>(button);
    // For example arm2down is 5 and gives the sixth entry, while -1 or 8 gives null.
    return i >= 0 && i < kCount ? kFlags[i] : nullptr;
}

GW_PROCESS_RESET(ButtonsInfo) {
    for (bool* flag : kFlags) *flag = false;
}
GW_PROCESS_VALUE("ButtonsInfo.baseLeftPressing", ButtonsInfo::baseLeftPressing);
GW_PROCESS_VALUE("ButtonsInfo.baseRightPressing", ButtonsInfo::baseRightPressing);
GW_PROCESS_VALUE("ButtonsInfo.arm1upPressing", ButtonsInfo::arm1upPressing);
GW_PROCESS_VALUE("ButtonsInfo.arm1downPressing", ButtonsInfo::arm1downPressing);
GW_PROCESS_VALUE("ButtonsInfo.arm2upPressing", ButtonsInfo::arm2upPressing);
GW_PROCESS_VALUE("ButtonsInfo.arm2downPressing", ButtonsInfo::arm2downPressing);
GW_PROCESS_VALUE("ButtonsInfo.bucketupPressing", ButtonsInfo::bucketupPressing);
GW_PROCESS_VALUE("ButtonsInfo.bucketdownPressing", ButtonsInfo::bucketdownPressing);

}  // namespace groundworks
