// BackGroundMusicController: makes the object carrying the background music one
// instance that outlives every scene load, so the music runs on from screen to screen.
// A later copy (another start-up resource, a scene holding one) removes itself as it wakes.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class BackGroundMusicController : public Script {
    GW_TYPE(BackGroundMusicController)
public:
    /// The surviving instance; empty until the first one wakes.
    static BackGroundMusicController* Instance() { return instance.TryGet(); }

    /// Keeps the first instance alive; destroys the object of any later one.
    void Awake() override;

private:
    friend struct BackGroundMusicControllerReset;
    static inline Ref<BackGroundMusicController> instance;
};

}  // namespace groundworks
