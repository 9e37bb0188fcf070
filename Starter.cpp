#include "Starter.h"

#include "platform/scene/Resources.h"

namespace groundworks {

// A missing or broken resource is logged by Resources::Load; Instantiate then throws
// MissingReference, which the engine logs and stops at.
void Starter::Awake() { Instantiate(Resources::Load(kStartupResource)); }

GW_REGISTER(Starter) {}

}  // namespace groundworks
