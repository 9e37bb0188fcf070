/*
 * Starts the tween on another scene object when a "Player" collider leaves, then destroys its own
 * object.
 */
#include "Scenes/scripts/TrackController.h"

#include "platform/packages/Motion.h"
#include "platform/physics/Collider.h"

namespace groundworks {

void TrackController::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Tween* tween = Tracks->GetComponent<Tween>();
    // Throwing here skips the Destroy below, so the marker stays.
    if (!tween) throw MissingReference("the Tween on 'Tracks'");
    tween->Play();
    Destroy(gameObject());
}

GW_REGISTER(TrackController) { type.Field("Tracks", &TrackController::Tracks); }

}  // namespace groundworks
