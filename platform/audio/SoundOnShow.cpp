#include "platform/audio/SoundOnShow.h"

#include "platform/core/Transform.h"

namespace gw {

void SoundOnShow::Start() { shown_ = watched->activeInHierarchy(); }

void SoundOnShow::LateUpdate() {
    const bool shown = watched->activeInHierarchy();
    if (shown && !shown_) {
        transform().SetPosition(watched->transform().position());
        source->Play();
    }
    shown_ = shown;
}

GW_REGISTER(SoundOnShow) { type.Field("watched", &SoundOnShow::watched).Field("source", &SoundOnShow::source); }

}  // namespace gw
