// AudioClip: a sound that sources play. Clips are synthesised from their names, so
// scenes need no sound files:
//   "tone:<hz>[:<seconds>[:<volume>]]"   a sine tone (default 1 s, volume 0.5)
//   "noise:<seconds>[:<volume>]"         a burst of white noise (default volume 0.5)
//   "silence:<seconds>"
// or any name given to AudioClip::Register. Seconds run to 600, volumes 0..1.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace gw {

class AudioClip : public Asset {
    GW_ASSET(AudioClip)
public:
    enum class Wave { Tone, Noise, Silence };

    Wave wave = Wave::Silence;
    double frequency = 440;  // Hz, tones only
    double amplitude = 0.5;  // 0..1
    double seconds = 1;      // length

    double length() const { return seconds; }
    /// The sound as mono samples in -1..1 at `sampleRate` (noise is the same every time).
    std::vector<float> Render(int sampleRate) const;

    /// The clip of that name (see above), made on first use and shared after; null when
    /// the name makes none.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    /// Makes `clip` findable under `name`.
    static void Register(const std::string& name, std::shared_ptr<AudioClip> clip);
};

}  // namespace gw
