// The one header a script includes for the character package: the walking worker, its
// input receiver and the touch-control canvas that drives one receiver.
#pragma once

#include "platform/packages/character/CharacterInputReceiver.h"
#include "platform/packages/character/Footsteps.h"
#include "platform/packages/character/CharacterWalker.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/physics/CharacterController.h"
