// AudioListener: the ears of the game. Its volume is one process-wide value over every
// sound (0 silent, 1 full). Spatial sources are heard from the camera drawn on top; the
// component marks the listening object for a world with no camera on.
#pragma once

#include "platform/core/Component.h"

namespace gw {

class AudioListener : public Component {
    GW_TYPE(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;

    /// The volume over every sound of the game, 0..1 (1 at app start).
    static float volume();
    /// Sets it, clamped to 0..1.
    static void SetVolume(float value);
    /// Silences every sound without touching the volume (the window lost the focus);
    /// unmuted, the sounds play at the volume as it is by then.
    static void SetMuted(bool muted);
    static bool muted();
    /// The effects' volume, 0..1 (1 at app start): every source but the music (a source
    /// with `music` set) plays at its own volume times this one.
    static float effectsVolume();
    static void SetEffectsVolume(float value);
};

}  // namespace gw
