/*
 * Plays a clip through one backend voice at a time while keeping its own clock. Play starts the
 * voice and hands the source to AudioSystem, whose Advance calls then send changed volume, pitch
 * and pan, move time_ on, and stop or wrap the clip at its end. paused_ (asked for by a caller)
 * and held_ (the game stands still) are separate reasons for the same backend pause, so the voice
 * resumes only when neither is left.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace gw {
namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

AudioSource::~AudioSource() {
    // A world torn down without OnDestroy still frees the process-wide backend's voice.
    if (voice_) Audio::Backend().Stop(voice_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Info("AudioSource on '" + gameObject().Path() + "': cannot play a disabled audio source");
        return;
    }
    // The old voice has to go first: StartVoice overwrites voice_, and the earlier sound could
    // then no longer be stopped.
    EndVoice();
    time_ = 0.0;
    // Shared ownership keeps the clip alive while it plays and gives Advance something to compare
    // `clip` with.
    playingClip_ = clip.Lock();
    if (!playingClip_) {
        SetState(false, false);
        return;
    }
    SetState(true, false);
    StartVoice();
    // The voice is started even when the game stands still and paused at once, so that Advance has
    // a voice to resume later.
    held_ = GameStandsStill();
    if (held_) Audio::Backend().Pause(voice_);
    world().System<AudioSystem>().Track(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    SetState(true, true);
    // A held voice is already paused on the backend; only the flag changes, and it keeps Advance
    // from resuming the voice when the hold ends.
    if (!held_) Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    SetState(true, false);
    if (!held_) Audio::Backend().Resume(voice_);
}

void AudioSource::Stop() {
    EndVoice();
    SetState(false, false);
    held_ = false;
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
    // The new clip does not start by itself; that takes another Play.
    if (clip.TryGet() != playingClip_.get()) {  // another clip was assigned
        Stop();
        return;
    }
    const float v = Loudness();
    if (v != sentVolume_) {
        Audio::Backend().SetVolume(voice_, v);
        sentVolume_ = v;
    }
    const float p = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (p != sentPitch_) {
        Audio::Backend().SetPitch(voice_, p);
        sentPitch_ = p;
    }
    // Compared with the last pan sent, not last frame's, so slow drift adds up: after 0.200, 0.205
    // is skipped and 0.215 goes out.
    if (const float pan = Pan(); std::abs(pan - sentPan_) > 0.01f) {
        Audio::Backend().SetPan(voice_, pan);
        sentPan_ = pan;
    }
    if (const bool hold = GameStandsStill(); hold != held_) {
        held_ = hold;
        if (!paused_) hold ? Audio::Backend().Pause(voice_) : Audio::Backend().Resume(voice_);
    }
    if (paused_ || held_) return;
    const double length = playingClip_->length();
    // Uses the clamped pitch the backend was given, so the clock matches the sound: 0.1 s at pitch
    // 2 moves it 0.2 s.
    const double t = time_ + realSeconds * sentPitch_;
    if (t < length) {
        time_ = t;
        return;
    }
    if (!loop) {
        Stop();
        return;
    }
    // Carries the overshoot into the next round: 2.3 s into a 2 s clip becomes 0.3 s. An empty
    // clip stays at 0, as fmod by zero gives NaN.
    time_ = length > 0 ? std::fmod(t, length) : 0.0;
    // The voice was started as a one-shot and ends with its clip, so a looping one replaces it.
    if (!voiceLoops_) {  // looping was switched on while it played
        EndVoice();
        StartVoice();
    }
}

// Records what the new voice starts with, so Advance sends only later changes. Pitch 1 and pan 0
// are a fresh voice's own settings and need no call.
void AudioSource::StartVoice() {
    sentVolume_ = Loudness();
    voiceLoops_ = loop;
    voice_ = Audio::Backend().Start(*playingClip_, loop, sentVolume_);
    sentPitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (sentPitch_ != 1.0f) Audio::Backend().SetPitch(voice_, sentPitch_);
    sentPan_ = Pan();
    if (sentPan_ != 0.0f) Audio::Backend().SetPan(voice_, sentPan_);
}

// With the default 4 and 80 metres, a source 8 metres off gets 4/8 * 72/76, about 0.47. If the two
// limits coincide, the early returns cover every distance and the division by far - near is not
// reached.
float AudioSource::Attenuation(float distance) const {
    const float near = std::max(0.01f, minDistance);
    const float far = std::max(near, maxDistance);
    if (distance <= near) return 1.0f;
    if (distance >= far) return 0.0f;
    // Inverse distance as a point source falls off, eased to nothing at the far edge.
    return near / distance * (far - distance) / (far - near);
}

bool AudioSource::GameStandsStill() const { return pauseWithGame && world().timeScale() == 0.0f; }

void AudioSource::EndVoice() {
    if (voice_) Audio::Backend().Stop(voice_);
    voice_ = 0;
}

float AudioSource::Loudness() const {
    return Mathf::Clamp01(volume) * (music ? 1.0f : AudioListener::effectsVolume()) * DistanceGain();
}

float AudioSource::DistanceGain() const {
    if (!spatial) return 1.0f;
    const std::optional<Vec3> ears = world().System<AudioSystem>().listenerPosition();
    return ears ? Attenuation(glm::length(transform().position() - *ears)) : 1.0f;
}

float AudioSource::Pan() const {
    if (!spatial) return 0.0f;
    AudioSystem& audio = world().System<AudioSystem>();
    const std::optional<Vec3> ears = audio.listenerPosition();
    if (!ears) return 0.0f;
    Vec3 to = transform().position() - *ears;
    to.y = 0;
    const float d = glm::length(to);
    if (d < 1e-3f) return 0.0f;
    // Close by a sound is all around; it leans to its side only once it is a few metres off.
    const float nearness = std::clamp(d / std::max(0.01f, minDistance), 0.0f, 1.0f);
    // Height is ignored, so a sound straight overhead stays centred. Directly to the right with
    // spread 0.7 and minDistance 4, the pan is 0.35 at 2 metres and 0.7 from 4 metres on.
    return Mathf::Clamp01(spread) * nearness * glm::dot(to / d, audio.listenerRight());
}

// Flags change only through here, which keeps the isPlaying_ mirror in step with them.
void AudioSource::SetState(bool playing, bool paused) {
    playing_ = playing;
    paused_ = paused;
    isPlaying_ = playing && !paused;
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("pauseWithGame", &AudioSource::pauseWithGame)
        .Field("spatial", &AudioSource::spatial)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("spread", &AudioSource::spread)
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
