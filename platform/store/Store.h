// The saved data store: the one header a script includes for saved values.
#pragma once

#include "platform/store/DataFolder.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
