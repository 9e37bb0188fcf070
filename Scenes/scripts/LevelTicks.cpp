/*
 * Sets each tick once, at Start: a saved 1 shows it, any other value or none hides it.
 */
#include "Scenes/scripts/LevelTicks.h"

#include "Scenes/scripts/PlayerData.h"
#include "platform/store/PlayerPrefs.h"

namespace groundworks {

void LevelTicks::Start() {
    for (int i = 0; i < ticks.Length(); ++i) ticks[i]->SetActive(PlayerPrefs::GetInt(PlayerData::LevelKey(i), 0) == 1);
}

GW_REGISTER(LevelTicks) { type.Field("ticks", &LevelTicks::ticks); }

}  // namespace groundworks
