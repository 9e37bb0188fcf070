/*
 * Compares the watched object's active state with the one kept from the previous LateUpdate and
 * starts or stops the source on a change.
 */
#include "platform/audio/SoundOnShow.h"

namespace gw {

void SoundOnShow::Start() { shown_ = watched->activeInHierarchy(); }

void SoundOnShow::LateUpdate() {
    const bool shown = watched->activeInHierarchy();
    // Moved before Play so the sound starts in place; with whileShown it follows every frame.
    if (shown && (!shown_ || whileShown)) {
        const Transform* from = at.TryGet();
        transform().SetPosition(from ? from->position() : watched->transform().position());
    }
    if (shown && !shown_) {
        AudioSource& s = *source;
        if (whileShown) s.loop = true;
        s.Play();
    } else if (!shown && shown_ && whileShown) {
        source->Stop();
    }
    shown_ = shown;
}

GW_REGISTER(SoundOnShow) {
    type.Field("watched", &SoundOnShow::watched)
        .Field("source", &SoundOnShow::source)
        .Field("at", &SoundOnShow::at)
        .Field("whileShown", &SoundOnShow::whileShown);
}

}  // namespace gw
