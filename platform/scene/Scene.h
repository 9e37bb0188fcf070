// The one header a script includes for scenes: loading scenes by name, prefabs from
// Resources, Instantiate, and where the game's data lives.
#pragma once

#include "platform/core/Core.h"
#include "platform/scene/Assets.h"
#include "platform/scene/LoadResult.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
