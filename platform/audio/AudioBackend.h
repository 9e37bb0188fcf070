// AudioBackend: what actually makes the sound. Sources keep their own state (playing,
// paused, position) and tell the backend; the backend only plays voices. One backend
// serves the whole process: the silent one unless the windowed host opens the mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace gw {

using VoiceId = uint32_t;  // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning; 0 when it cannot be played.
    virtual VoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    /// Ends the voice; an unknown or finished voice is ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// The voice's own volume, 0..1, before the master volume.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// How fast the voice plays its clip: 1 as recorded, 2 an octave up in half the time.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    /// Where the voice sits between the speakers: -1 left, 0 both alike, 1 right.
    virtual void SetPan(VoiceId voice, float pan) = 0;
    /// The volume over every voice, 0..1 (the listener volume).
    virtual void SetMasterVolume(float volume) = 0;
};

class Audio {
public:
    /// The backend every source plays through.
    static AudioBackend& Backend();
    /// Replaces the backend (null: a fresh silent one). Set it before any source plays;
    /// voices of the old backend are dropped with it.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace gw
