/*
 * Switches on this object's first child when a "Player" collider enters, so the order of children
 * matters.
 */
#include "Scenes/scripts/RoadLevel.h"

#include "platform/physics/Collider.h"

namespace groundworks {

void RoadLevel::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    transform().GetChild(0)->gameObject().SetActive(true);
}

GW_REGISTER(RoadLevel) {}

}  // namespace groundworks
