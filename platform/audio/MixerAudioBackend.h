// MixerAudioBackend: sound through SDL2_mixer, for the windowed host.
//
// Provides: clips (synthesised or read from files) turned into the device's format once
// each and cached, voices on mixer channels (32), per-voice volume, pause, resume, stop,
// looping, pitch (each channel's samples resampled by a PitchEffect as the mixer takes
// them), and the master volume; opening the device on a thread of its own, so that the
// window's first frame does not wait for it; a voice's place between the speakers
// (SDL_mixer's panning). Leaves out: formats other than 16-bit and float samples for pitch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/PitchEffect.h"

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
    /// Starts opening the device on another thread and returns at once. Until it is open
    /// the backend keeps its voices as the silent one does (clip, loop, paused, volume,
    /// how far they have played); once open, the voices still sounding go on from where
    /// they are (loops from their start), paused ones paused. Without a device they stay
    /// silent. Poll() picks the device up.
    void OpenInBackground();
    /// Takes the device over once the opening thread is done: call once a frame (every
    /// other call does it too). Logs, on this thread, why there is no device.
    void Poll();
    bool isOpen() const { return open_; }
    /// True while the device is being opened in the background.
    bool isOpening() const { return opener_.joinable(); }

    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPan(VoiceId voice, float pan) override;
    /// True while the voice's channel still plays its clip.
    bool IsSounding(VoiceId voice) const;

private:
    struct Sound {
        std::vector<unsigned char> bytes;  // the chunk's samples; must outlive it
        Mix_Chunk* chunk = nullptr;
    };
    using Clock = std::chrono::steady_clock;
    /// A voice started before the device opened: what it would be doing by now.
    struct Waiting {
        AudioClip clip;
        bool loop = false;
        float volume = 1;
        float pitch = 1;
        float pan = 0;
        bool paused = false;
        double played = 0;        // seconds, up to `since` (or now, while paused)
        Clock::time_point since;  // when it last started or resumed
    };
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::unique_ptr<Waiting> waiting;  // set until the device opens
        Mix_Chunk* tail = nullptr;  // our chunk of the clip's rest, for a voice joined part-way
        std::unique_ptr<PitchVoice> pitch;  // the channel's effect; freed only once it is off the channel
    };
    bool OpenDevice(std::string& error);
    /// Starts the waiting voices on the newly opened device.
    void StartWaiting();
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// Plays `chunk` from `bytesIn` on a free channel at `pitch`; the voice's channel, or -1.
    int Play(Voice& voice, Mix_Chunk* chunk, bool loop, float volume, float pitch, std::uint32_t bytesIn);
    /// Halts the channels of one-shots whose effect ran past the clip's end.
    void HaltFinished();
    /// Frees the voice's own chunk, if it has one.
    void Forget(Voice& voice);
    Waiting* WaitingOf(VoiceId voice);
    /// The voice's channel while that channel still holds the voice's chunk, else -1.
    int ChannelOf(VoiceId voice) const;

    bool open_ = false;
    std::thread opener_;
    std::atomic<bool> opened_{false};  // the opening thread is done
    bool openedOk_ = false;            // written by the opening thread before opened_
    std::string openError_;            // ditto
    float master_ = 1;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace gw
