/*
 * Advances the tracked sources by unscaled frame time and works out where the world is heard from.
 * Sources enter through Track and are dropped by PumpEvents once stopped or destroyed. The
 * listener's place is cached per frame number; setting listenerFrame_ to -1 forces a fresh look.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace gw {

void AudioSystem::Track(AudioSource& source) {
    // A restarted source may still be listed; a second entry would advance it twice a frame.
    for (const auto& s : sources_)
        if (s.lock().get() == &source) return;
    sources_.push_back(std::static_pointer_cast<AudioSource>(source.shared_from_this()));
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first moves a listener added again to the back, where the latest one is looked for.
    RemoveListener(listener);
    listeners_.push_back(&listener);
    listenerFrame_ = -1;
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
    listenerFrame_ = -1;
}

std::optional<Vec3> AudioSystem::listenerPosition() {
    if (listenerFrame_ == world_.frameCount()) return listener_;
    listenerFrame_ = world_.frameCount();
    listener_.reset();
    // The ears go with the eyes: the view drawn on top is the one the player sees, be it
    // the chase camera, the worker's or a cut-scene's.
    const Transform* ears = nullptr;
    if (const std::vector<Camera*> cameras = Camera::allCameras(); !cameras.empty()) {
        ears = &cameras.back()->transform();
    } else if (!listeners_.empty()) {
        ears = &listeners_.back()->transform();
    }
    listenerRight_ = Vec3(1, 0, 0);
    if (ears) {
        listener_ = ears->position();
        Vec3 right = ears->right();
        right.y = 0;
        // Levelled, a tilted right of (0.6, 0.8, 0) becomes (1, 0, 0). One pointing straight up or
        // down has no level part, so +x stays.
        if (glm::length(right) > 1e-4f) listenerRight_ = glm::normalize(right);
    }
    return listener_;
}

Vec3 AudioSystem::listenerRight() {
    // Called for its side effect: it refreshes listenerRight_ when the cache is stale.
    listenerPosition();
    return listenerRight_;
}

void AudioSystem::PumpEvents(double /*realNow*/) {
    const double dt = world_.unscaledDeltaTime();
    listenerFrame_ = -1;  // the ears may have moved since the last frame
    for (size_t i = 0; i < sources_.size(); ++i)
        if (auto s = sources_[i].lock(); s && !s->IsDestroyed()) s->Advance(dt);
    // Paused and held sources stay listed, since a held one needs Advance to notice that the game
    // moves again.
    std::erase_if(sources_, [](const std::weak_ptr<AudioSource>& w) {
        auto s = w.lock();
        return !s || s->IsDestroyed() || (!s->isPlaying() && !s->isPaused());
    });
}

}  // namespace gw
