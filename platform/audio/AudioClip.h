// AudioClip: a sound that sources play. Clips are synthesised from their names, so
// scenes need no sound files:
//   "tone:<hz>[:<seconds>[:<volume>]]"   a sine tone (default 1 s, volume 0.5)
//   "noise:<seconds>[:<volume>]"         a burst of white noise (default volume 0.5)
//   "silence:<seconds>"
// or "<path>.wav", a sound file under Resources/Sounds/ (see WavFile.h), or any name
// given to AudioClip::Register. Seconds run to 600, volumes 0..1.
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
    enum class Wave { Tone, Noise, Silence, Recorded };

    Wave wave = Wave::Silence;
    double frequency = 440;  // Hz, tones only
    double amplitude = 0.5;  // 0..1
    double seconds = 1;      // length
    std::vector<float> samples;  // Recorded only: mono, -1..1, at `sampleRate`
    int sampleRate = 0;          // Recorded only: samples per second

    double length() const { return seconds; }
    /// The sound as mono samples in -1..1 at `rate` (noise is the same every time; a
    /// recorded sound is resampled when its rate differs).
    std::vector<float> Render(int rate) const;

    /// The clip of that name (see above), made on first use and shared after; null when
    /// the name makes none (a logged error for a sound file that cannot be read).
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    /// Makes `clip` findable under `name`.
    static void Register(const std::string& name, std::shared_ptr<AudioClip> clip);
};

}  // namespace gw
