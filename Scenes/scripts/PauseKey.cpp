/*
 * Each frame turns the pause action into at most one call on the level controller, chosen by what
 * is active.
 */
#include "Scenes/scripts/PauseKey.h"

namespace groundworks {

void PauseKey::Update() {
    if (!Controls::Pressed(Action::Pause) || AnyActive(blockers)) return;
    GamePlay& level = *controller;
    // Panels come before the button, so an open panel is dealt with even if the button is still
    // visible.
    if (level.PausePanel->activeSelf()) level.resume();
    else if (level.settingPanel->activeSelf()) level.SettingPanelOff();
    else if (pauseButton->activeInHierarchy()) level.pause();
}


GW_REGISTER(PauseKey) {
    type.Field("controller", &PauseKey::controller)
        .Field("pauseButton", &PauseKey::pauseButton)
        .Field("blockers", &PauseKey::blockers);
}

}  // namespace groundworks
