/*
 * The trigger and the scene-callable Complete both start one sequence, which closes down play,
 * waits, then shows the result and records it.
 */
#include "Scenes/scripts/SpannerComplete.h"

#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/physics/Collider.h"

namespace groundworks {

void SpannerComplete::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    StartSequence(SpannerComplet());
}

void SpannerComplete::Complete() { StartSequence(SpannerComplet()); }

Sequence SpannerComplete::SpannerComplet() {
    // Holds a reference to the script across the wait, as its members are used afterwards.
    const auto keep = shared_from_this();
    manger->activeTimer = false;
    manger->ManUi->SetActive(false);
    co_await Wait(kPanelDelay);
    manger->CompletePanel->SetActive(true);
    // Uses the chosen level's index, read after the wait.
    PlayerData::RecordLevelCompletion(LevelSelection::LevelNO);
    Time::SetTimeScale(1);
}

GW_REGISTER(SpannerComplete) {
    type.Field("manger", &SpannerComplete::manger).Op("Complete", &SpannerComplete::Complete);
}

}  // namespace groundworks
