#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace gw {

AudioSource::~AudioSource() {
    // A world torn down without OnDestroy still frees the process-wide backend's voice.
    if (voice_) Audio::Backend().Stop(voice_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Info("AudioSource on '" + gameObject().Path() + "': cannot play a disabled audio source");
        return;
    }
    EndVoice();
    time_ = 0.0;
    playingClip_ = clip.Lock();
    if (!playingClip_) {
        SetState(false, false);
        return;
    }
    SetState(true, false);
    StartVoice();
    world().System<AudioSystem>().Track(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    SetState(true, true);
    Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    SetState(true, false);
    Audio::Backend().Resume(voice_);
}

void AudioSource::Stop() {
    EndVoice();
    SetState(false, false);
    time_ = 0.0;
    playingClip_.reset();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Advance(double realSeconds) {
    if (!playing_) return;
    if (clip.TryGet() != playingClip_.get()) {  // another clip was assigned
        Stop();
        return;
    }
    const float v = Loudness();
    if (v != sentVolume_) {
        Audio::Backend().SetVolume(voice_, v);
        sentVolume_ = v;
    }
    if (paused_) return;
    const double length = playingClip_->length();
    const double t = time_ + realSeconds;
    if (t < length) {
        time_ = t;
        return;
    }
    if (!loop) {
        Stop();
        return;
    }
    time_ = length > 0 ? std::fmod(t, length) : 0.0;
    if (!voiceLoops_) {  // looping was switched on while it played
        EndVoice();
        StartVoice();
    }
}

void AudioSource::StartVoice() {
    sentVolume_ = Loudness();
    voiceLoops_ = loop;
    voice_ = Audio::Backend().Start(*playingClip_, loop, sentVolume_);
}

void AudioSource::EndVoice() {
    if (voice_) Audio::Backend().Stop(voice_);
    voice_ = 0;
}

float AudioSource::Loudness() const {
    return Mathf::Clamp01(volume) * (music ? 1.0f : AudioListener::effectsVolume());
}

void AudioSource::SetState(bool playing, bool paused) {
    playing_ = playing;
    paused_ = paused;
    isPlaying_ = playing && !paused;
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("music", &AudioSource::music)
        .Field("isPlaying", &AudioSource::isPlaying_)
        .Field("time", &AudioSource::time_)
        .Op("Play", &AudioSource::Play)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("Stop", &AudioSource::Stop);
}

GW_REGISTER(AudioSource) { AudioSource::Describe(type); }

}  // namespace gw
