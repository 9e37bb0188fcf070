#include "Scenes/scripts/PauseKey.h"

namespace groundworks {

void PauseKey::Update() {
    if (!Input::GetKeyDown(kKey) || Blocked()) return;
    GamePlay& level = *controller;
    if (level.PausePanel->activeSelf()) level.resume();
    else if (level.settingPanel->activeSelf()) level.SettingPanelOff();
    else if (pauseButton->activeInHierarchy()) level.pause();
}

bool PauseKey::Blocked() const {
    for (const Ref<GameObject>& b : blockers)
        if (b->activeInHierarchy()) return true;
    return false;
}

GW_REGISTER(PauseKey) {
    type.Field("controller", &PauseKey::controller)
        .Field("pauseButton", &PauseKey::pauseButton)
        .Field("blockers", &PauseKey::blockers);
}

}  // namespace groundworks
