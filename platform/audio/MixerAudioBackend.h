// MixerAudioBackend: sound through SDL2_mixer, for the windowed host.
//
// Provides: clips (synthesised or read from files) turned into the device's format once
// each and cached, voices on mixer channels (32), per-voice volume, pause, resume, stop,
// looping, and the master volume. Leaves out: pitch, 3D placement.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace gw {

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Opens the audio device; false (with a logged error) when there is none.
    bool Open();
    bool isOpen() const { return open_; }

    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    /// True while the voice's channel still plays its clip.
    bool IsSounding(VoiceId voice) const;

private:
    struct Sound {
        std::vector<unsigned char> bytes;  // the chunk's samples; must outlive it
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// The voice's channel while that channel still holds the voice's chunk, else -1.
    int ChannelOf(VoiceId voice) const;

    bool open_ = false;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace gw
