#include "Scenes/scripts/CheckTrigger.h"

#include "platform/physics/Collider.h"

namespace groundworks {

void CheckTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    GamePlay& level = *manager;
    ++level.count;
    // Exactly the fourth: a fifth point only counts on.
    if (level.count == kPointsForReport) level.ReportSystem();
    Destroy(gameObject());
}

GW_REGISTER(CheckTrigger) { type.Field("manager", &CheckTrigger::manager); }

}  // namespace groundworks
