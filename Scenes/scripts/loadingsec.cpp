/*
 * Start launches a single delayed scene change, which uses no member data after its wait.
 */
#include "Scenes/scripts/loadingsec.h"

#include "platform/scene/SceneManager.h"

namespace groundworks {

void loadingsec::Start() { StartSequence(DelayScenesss()); }

Sequence loadingsec::DelayScenesss() {
    co_await Wait(kDelaySeconds);
    SceneManager::LoadScene("MainMenu");
}

GW_REGISTER(loadingsec) {}

}  // namespace groundworks
