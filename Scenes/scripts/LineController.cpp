/*
 * Filters trigger entries by tag, then plays the Tween before asking for its own removal.
 */
#include "Scenes/scripts/LineController.h"

#include "platform/packages/Motion.h"
#include "platform/physics/Collider.h"

namespace groundworks {

void LineController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Tween* tween = lines->GetComponent<Tween>();
    // Thrown before Destroy, so a marker whose `lines` has no Tween stays in place.
    if (!tween) throw MissingReference("the Tween on 'lines'");
    tween->Play();
    Destroy(gameObject());
}

GW_REGISTER(LineController) { type.Field("lines", &LineController::lines); }

}  // namespace groundworks
