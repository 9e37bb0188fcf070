// AudioSystem: moves every playing source on by the real time of the frame (step 3),
// ends the ones whose clip ran out and passes volume and pitch changes to the backend.
// It also works out where the game is heard from (listenerPosition) for spatial sources.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace gw {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    /// Starts following a source that began to play.
    void Track(AudioSource& source);
    void PumpEvents(double realNow) override;

    /// An AudioListener enabled (the latest one enabled is the ears) or disabled.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// Where the game is heard from, as of this frame's audio update: the camera drawn on
    /// top (what the player sees), else the object of the AudioListener enabled last;
    /// nothing when neither is there (spatial sources then play at their own volume).
    std::optional<Vec3> listenerPosition();
    /// The listener's right, level (unit length; +x when it has none).
    Vec3 listenerRight();

private:
    World& world_;
    std::vector<std::weak_ptr<AudioSource>> sources_;
    std::vector<AudioListener*> listeners_;  // enabled ones, in the order they were enabled
    std::optional<Vec3> listener_;
    Vec3 listenerRight_{1, 0, 0};
    int64_t listenerFrame_ = -1;  // the frame listener_ was worked out in
};

}  // namespace gw
