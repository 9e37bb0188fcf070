// The one header a script includes for sound: clips, sources and the listener volume.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundOnShow.h"
