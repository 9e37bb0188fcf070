// The one header a script includes for the engine's core.
#pragma once

#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Controls.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/Sequence.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
