// The one header a script includes for the character package: the walking worker, its
// input receiver, the touch-control canvas that drives one receiver, and the walk cycle
// that plays its model's walk and idle clips.
#pragma once

#include "platform/packages/character/CharacterInputReceiver.h"
#include "platform/packages/character/Footsteps.h"
#include "platform/packages/character/CharacterWalker.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/packages/character/WalkCycle.h"
#include "platform/physics/CharacterController.h"
