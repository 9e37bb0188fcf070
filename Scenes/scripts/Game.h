// The game's own code lives in namespace groundworks and speaks the engine's names
// unqualified. Every script header includes this first.
#pragma once

#include "platform/core/Core.h"

namespace groundworks {
using namespace gw;

/// True when any of `objects` is shown now (an overlay or panel that holds a key back).
inline bool AnyActive(const RefList<GameObject>& objects) {
    for (const Ref<GameObject>& o : objects)
        if (o->activeInHierarchy()) return true;
    return false;
}
}  // namespace groundworks
