// SilentAudioBackend: plays nothing and keeps what would be playing, for the headless
// game and for tests, which read it.
#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace gw {

class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;   // the clip's name
        bool loop = false;
        bool paused = false;
        float volume = 1;   // the voice's own volume
        float pitch = 1;    // playback speed
        float pan = 0;      // -1 left .. 1 right
    };

    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPan(VoiceId voice, float pan) override;
    void SetMasterVolume(float volume) override { master_ = volume; }

    /// The voices now sounding or paused.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;
    float masterVolume() const { return master_; }
    /// How many voices were ever started.
    int startCount() const { return starts_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 1;
    int starts_ = 0;
};

}  // namespace gw
