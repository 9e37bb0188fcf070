#include "Scenes/scripts/Controlls/ButtonsControll.h"

#include "Scenes/scripts/ButtonsInfo.h"

namespace groundworks {

void ButtonsControll::OnPointerDown(const PointerEventData&) { Hold(true); }

// The UI hands the release to the control that took the press, so this is the release
// of the touch that pressed it even when the finger slid off.
void ButtonsControll::OnPointerUp(const PointerEventData&) { Hold(false); }

// Shown again, a button starts released; hidden, it lets go without any release event.
void ButtonsControll::OnEnable() { Hold(false); }
void ButtonsControll::OnDisable() { Hold(false); }

void ButtonsControll::Hold(bool held) {
    pressing = held;
    if (bool* flag = ButtonsInfo::Flag(currentBtn)) *flag = held;
}

GW_REGISTER(ButtonsControll) {
    type.Field("currentBtn", &ButtonsControll::currentBtn).Field("pressing", &ButtonsControll::pressing);
}

}  // namespace groundworks
