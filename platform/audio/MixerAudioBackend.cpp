#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace gw {
namespace {

constexpr int kMixChannels = 32;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : sounds_) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: no audio device: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Audio: the mixer could not open the device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kMixChannels);
    open_ = true;
    return true;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second->chunk;
    const std::vector<float> mono = clip.Render(frequency_);
    if (mono.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error(std::string("Audio: cannot convert [") + clip.name + "]: " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    cvt.len = static_cast<int>(mono.size() * sizeof(float));
    sound->bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(sound->bytes.data(), mono.data(), static_cast<size_t>(cvt.len));
    cvt.buf = sound->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error(std::string("Audio: cannot convert [") + clip.name + "]: " + SDL_GetError());
        return nullptr;
    }
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    sound->chunk = Mix_QuickLoad_RAW(sound->bytes.data(), length);
    if (!sound->chunk) return nullptr;
    Mix_Chunk* chunk = sound->chunk;
    sounds_.emplace(clip.name, std::move(sound));
    return chunk;
}

VoiceId MixerAudioBackend::Start(const AudioClip& clip, bool loop, float volume) {
    if (!open_) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy
    Mix_Volume(channel, MixVolume(volume));
    std::erase_if(voices_, [channel](const auto& v) { return v.second.channel == channel; });
    const VoiceId id = next_++;
    voices_[id] = Voice{channel, chunk};
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    const Voice& v = it->second;
    return Mix_GetChunk(v.channel) == v.chunk ? v.channel : -1;
}

void MixerAudioBackend::Pause(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_HaltChannel(ch);
    voices_.erase(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    if (open_) Mix_MasterVolume(MixVolume(volume));
}

bool MixerAudioBackend::IsSounding(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace gw
