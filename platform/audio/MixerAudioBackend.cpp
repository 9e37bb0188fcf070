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

void PitchEffectOf(int /*channel*/, void* stream, int bytes, void* voice) {
    static_cast<PitchVoice*>(voice)->Process(stream, bytes);
}
void PitchEffectDone(int /*channel*/, void* /*voice*/) {}  // the voice is freed by its owner

// A balance: the side it leans to stays at full, the other fades. Both at full takes
// SDL_mixer's panning off the channel.
void PanChannel(int channel, float pan) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto side = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    Mix_SetPanning(channel, side(1 - p), side(1 + p));
}

// The first channel not playing (nor paused), or -1.
int FreeChannel() {
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return -1;
}

}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
    if (opener_.joinable()) opener_.join();
    if (!open_ && !openedOk_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, voice] : voices_) Forget(voice);
    for (auto& [name, sound] : sounds_) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("Audio: no audio device: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("Audio: the mixer could not open the device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kMixChannels);
    return true;
}

bool MixerAudioBackend::Open() {
    if (open_) return true;
    if (isOpening()) {
        opener_.join();
        Poll();
        return open_;
    }
    std::string error;
    if (!OpenDevice(error)) {
        Log::Error(error);
        return false;
    }
    open_ = true;
    StartWaiting();
    return true;
}

void MixerAudioBackend::OpenInBackground() {
    if (open_ || isOpening()) return;
    opened_ = false;
    opener_ = std::thread([this] {
        openedOk_ = OpenDevice(openError_);
        SDL_TLSCleanup();  // SDL keeps an error text per thread; this thread is not SDL's
        opened_.store(true, std::memory_order_release);
    });
}

void MixerAudioBackend::Poll() {
    if (open_) HaltFinished();
    if (!isOpening() || !opened_.load(std::memory_order_acquire)) return;
    opener_.join();
    if (!openedOk_) {
        Log::Error(openError_);
        Log::Info("No sound device; the game plays silently");
        return;
    }
    open_ = true;
    Mix_MasterVolume(MixVolume(master_));
    StartWaiting();
}

void MixerAudioBackend::StartWaiting() {
    const Clock::time_point now = Clock::now();
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (!voice.waiting) {
            ++it;
            continue;
        }
        const std::unique_ptr<Waiting> w = std::move(voice.waiting);
        const double length = w->clip.length();
        double at = w->played + (w->paused ? 0.0 : std::chrono::duration<double>(now - w->since).count() * w->pitch);
        if (w->loop) at = 0;  // a loop comes in at its start: nobody heard it yet
        Mix_Chunk* chunk = at < length ? ChunkFor(w->clip) : nullptr;
        const int bytesPerSecond = frequency_ * channels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
        const int frameBytes = channels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
        const Uint32 in = Uint32(int(at * bytesPerSecond) / frameBytes * frameBytes);
        if (!chunk || in >= chunk->alen || Play(voice, chunk, w->loop, w->volume, w->pitch, in) < 0) {
            it = voices_.erase(it);  // over by now, or no channel: the source's Stop finds nothing
            continue;
        }
        if (w->pan != 0) PanChannel(voice.channel, w->pan);
        if (w->paused) Mix_Pause(voice.channel);
        ++it;
    }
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

int MixerAudioBackend::Play(Voice& voice, Mix_Chunk* chunk, bool loop, float volume, float pitch, Uint32 bytesIn) {
    Mix_Chunk* played = chunk;
    if (bytesIn > 0) {
        // Part-way in: a chunk of our own over the rest of the clip's samples.
        voice.tail = Mix_QuickLoad_RAW(chunk->abuf + bytesIn, chunk->alen - bytesIn);
        if (!voice.tail) return -1;
        played = voice.tail;
    }
    const int channel = FreeChannel();
    if (channel < 0) {  // every channel busy
        Forget(voice);
        return -1;
    }
    // The effect goes on the channel before the chunk does, so the audio thread never
    // mixes a stretch of it uncounted. A channel that stopped has no effects left.
    const int frameBytes = channels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
    const bool pitchable = format_ == AUDIO_S16SYS || format_ == AUDIO_F32SYS;
    if (pitchable) {
        auto effect = std::make_unique<PitchVoice>();
        effect->clip = chunk->abuf;
        effect->frames = chunk->alen / Uint32(frameBytes);
        effect->channels = channels_;
        effect->format = format_ == AUDIO_S16SYS ? SampleFormat::Int16 : SampleFormat::Float32;
        effect->loop = loop;
        effect->position = double(bytesIn / Uint32(frameBytes));
        effect->pitch = pitch;
        if (Mix_RegisterEffect(channel, PitchEffectOf, PitchEffectDone, effect.get()) != 0) voice.pitch = std::move(effect);
    }
    // With its effect on, a one-shot goes round too: the effect silences it past the end
    // (a slowed one-shot outlasts its chunk) and HaltFinished takes it off.
    const int loops = loop || voice.pitch ? -1 : 0;
    if (Mix_PlayChannel(channel, played, loops) < 0) {
        if (voice.pitch) Mix_UnregisterAllEffects(channel);
        voice.pitch.reset();
        Forget(voice);
        return -1;
    }
    Mix_Volume(channel, MixVolume(volume));
    // A channel played anew is done with the voice it had.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (&it->second != &voice && it->second.channel == channel) {
            Forget(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    voice.channel = channel;
    voice.chunk = played;
    return channel;
}

void MixerAudioBackend::HaltFinished() {
    for (auto& [id, voice] : voices_)
        if (voice.pitch && voice.pitch->over.load(std::memory_order_relaxed) && ChannelOf(id) >= 0)
            Mix_HaltChannel(voice.channel);
}

void MixerAudioBackend::Forget(Voice& voice) {
    if (voice.tail) Mix_FreeChunk(voice.tail);  // frees the chunk, not the clip's samples
    voice.tail = nullptr;
    // Called once the voice is off its channel (halted, or the channel played anew), which
    // took its effect off with it: the audio thread no longer reads it.
    voice.pitch.reset();
}

VoiceId MixerAudioBackend::Start(const AudioClip& clip, bool loop, float volume) {
    Poll();
    const VoiceId id = next_++;
    if (isOpening()) {
        Voice& voice = voices_[id];
        voice.waiting = std::make_unique<Waiting>(Waiting{clip, loop, volume, 1, 0, false, 0, Clock::now()});
        return id;
    }
    if (!open_) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    Voice voice;
    if (Play(voice, chunk, loop, volume, 1, 0) < 0) return 0;
    voices_[id] = std::move(voice);
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    const Voice& v = it->second;
    return Mix_GetChunk(v.channel) == v.chunk ? v.channel : -1;
}

MixerAudioBackend::Waiting* MixerAudioBackend::WaitingOf(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : it->second.waiting.get();
}

void MixerAudioBackend::Pause(VoiceId voice) {
    Poll();
    if (Waiting* w = WaitingOf(voice); w && !w->paused) {
        w->played += std::chrono::duration<double>(Clock::now() - w->since).count() * w->pitch;
        w->paused = true;
    }
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    Poll();
    if (Waiting* w = WaitingOf(voice); w && w->paused) {
        w->since = Clock::now();
        w->paused = false;
    }
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    Poll();
    if (int ch = ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_HaltChannel(ch);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        Forget(it->second);
        voices_.erase(it);
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    Poll();
    if (Waiting* w = WaitingOf(voice)) w->volume = volume;
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
    Poll();
    if (Waiting* w = WaitingOf(voice)) {
        // What it has played so far counts at the old speed.
        if (!w->paused) {
            const Clock::time_point now = Clock::now();
            w->played += std::chrono::duration<double>(now - w->since).count() * w->pitch;
            w->since = now;
        }
        w->pitch = pitch;
    }
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.pitch) it->second.pitch->pitch = pitch;
}

void MixerAudioBackend::SetPan(VoiceId voice, float pan) {
    Poll();
    if (Waiting* w = WaitingOf(voice)) w->pan = pan;
    if (int ch = ChannelOf(voice); ch >= 0) PanChannel(ch, pan);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    master_ = volume;
    if (open_) Mix_MasterVolume(MixVolume(volume));
}

bool MixerAudioBackend::IsSounding(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0 || Mix_Playing(ch) == 0) return false;
    const PitchVoice* effect = voices_.at(voice).pitch.get();
    return !effect || !effect->over.load(std::memory_order_relaxed);
}

}  // namespace gw
