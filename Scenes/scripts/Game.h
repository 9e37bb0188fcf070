// The game's own code lives in namespace groundworks and speaks the engine's names
// unqualified. Every script header includes this first.
#pragma once

#include "platform/core/Core.h"

namespace groundworks {
using namespace gw;
}  // namespace groundworks
