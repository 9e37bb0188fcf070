// ButtonsControll: one on-screen arm button. While a touch holds it down it raises its
// button's flag in ButtonsInfo; the release of that touch (wherever the finger is by
// then), or the button going away, lowers it.
#pragma once

#include "Scenes/scripts/Controlls/ButtonType.h"
#include "Scenes/scripts/Game.h"
#include "platform/ui/PointerHandler.h"

namespace groundworks {

class ButtonsControll : public Script, public PointerHandler {
    GW_TYPE(ButtonsControll)
public:
    ButtonType currentBtn = ButtonType::baseLeft;  // which flag this button drives; set in the scene
    bool pressing = false;                         // true while this button is held

    /// A touch pressed the button: held, flag raised.
    void OnPointerDown(const PointerEventData& event) override;
    /// The touch that pressed it came up, wherever it is now: released, flag lowered.
    void OnPointerUp(const PointerEventData& event) override;
    /// Shown: starts released.
    void OnEnable() override;
    /// Hidden: released without any release event.
    void OnDisable() override;

private:
    /// Sets `pressing` and this button's flag; a value outside the eight sets `pressing` only.
    void Hold(bool held);
};

}  // namespace groundworks
