#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace gw {

void AudioSystem::Track(AudioSource& source) {
    for (const auto& s : sources_)
        if (s.lock().get() == &source) return;
    sources_.push_back(std::static_pointer_cast<AudioSource>(source.shared_from_this()));
}

void AudioSystem::PumpEvents(double /*realNow*/) {
    const double dt = world_.unscaledDeltaTime();
    for (size_t i = 0; i < sources_.size(); ++i)
        if (auto s = sources_[i].lock(); s && !s->IsDestroyed()) s->Advance(dt);
    std::erase_if(sources_, [](const std::weak_ptr<AudioSource>& w) {
        auto s = w.lock();
        return !s || s->IsDestroyed() || (!s->isPlaying() && !s->isPaused());
    });
}

}  // namespace gw
