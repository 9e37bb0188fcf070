#include "Scenes/scripts/ExcivatorTrigger.h"

#include "platform/physics/Collider.h"

namespace groundworks {

// Run here, the dig stage ends when it switches this spot off, and the dug load stays
// shown until the dump hides it.
void ExcivatorTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Bucket")) return;
    StartSequence(Manager2->ExcivatorPickScene());
}

GW_REGISTER(ExcivatorTrigger) { type.Field("Manager2", &ExcivatorTrigger::Manager2); }

}  // namespace groundworks
