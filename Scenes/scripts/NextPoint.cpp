#include "Scenes/scripts/NextPoint.h"

#include "platform/physics/Collider.h"

namespace groundworks {

void NextPoint::OnTriggerEnter(Collider& other) {
    const GameObject& by = other.gameObject();
    if (!by.CompareTag("Player") && !by.CompareTag("Bucket")) return;
    Nextpoint->SetActive(true);
    // Entered again within the 3 s, the earlier removal still stands.
    Destroy(gameObject(), kRemoveAfter);
}

GW_REGISTER(NextPoint) { type.Field("Nextpoint", &NextPoint::Nextpoint); }

}  // namespace groundworks
