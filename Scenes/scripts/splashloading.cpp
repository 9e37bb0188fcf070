/*
 * Start launches one wait followed by one scene load; nothing here repeats or cancels it.
 */
#include "Scenes/scripts/splashloading.h"

#include "platform/scene/SceneManager.h"

namespace groundworks {

void splashloading::Start() { StartSequence(DelayScenesss()); }

Sequence splashloading::DelayScenesss() {
    co_await Wait(kDelaySeconds);
    SceneManager::LoadScene("Splash");
}

GW_REGISTER(splashloading) {}

}  // namespace groundworks
