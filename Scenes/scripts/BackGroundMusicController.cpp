/*
 * Keeps one music object across scene loads: the first to wake stores itself in a static
 * reference, and a later one finds it taken.
 */
#include "Scenes/scripts/BackGroundMusicController.h"

namespace groundworks {

struct BackGroundMusicControllerReset {
    static void Run() { BackGroundMusicController::instance = {}; }
};

GW_PROCESS_RESET(BackGroundMusicController) { BackGroundMusicControllerReset::Run(); }

void BackGroundMusicController::Awake() {
    // The comparison with this lets the stored instance pass if it wakes again.
    if (instance && instance.TryGet() != this) {
        Destroy(gameObject());
        return;
    }
    instance = SelfRef<BackGroundMusicController>();
    DontDestroyOnLoad(gameObject());
}

GW_REGISTER(BackGroundMusicController) {}

}  // namespace groundworks
