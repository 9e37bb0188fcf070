/*
 * Keeps a map from voice id to the last state set for it, with no output and no sense of time. A
 * voice enters the map when it is started and leaves it only when stopped, so a one-shot stays
 * listed until then. The setters do nothing for an id that is not in the map.
 */
#include "platform/audio/SilentAudioBackend.h"

namespace gw {

VoiceId SilentAudioBackend::Start(const AudioClip& clip, bool loop, float volume) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip.name, loop, false, volume, 1, 0};
    ++starts_;
    return id;
}

void SilentAudioBackend::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudioBackend::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void SilentAudioBackend::SetPan(VoiceId voice, float pan) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pan = pan;
}

// The pointer leads into the map, so it holds only until that voice is stopped.
const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace gw
