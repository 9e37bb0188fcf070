// AudioSystem: moves every playing source on by the real time of the frame (step 3),
// ends the ones whose clip ran out and passes volume changes to the backend.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace gw {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    /// Starts following a source that began to play.
    void Track(AudioSource& source);
    void PumpEvents(double realNow) override;

private:
    World& world_;
    std::vector<std::weak_ptr<AudioSource>> sources_;
};

}  // namespace gw
