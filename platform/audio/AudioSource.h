// AudioSource: plays a clip on its object. The source keeps its own state (playing,
// paused, position), which automation dumps read as the fields "isPlaying" and "time";
// playback runs in real time, so a time scale of 0 does not stop sounds unless the
// source is one of the world's own (`pauseWithGame`). A `spatial` source fades with its
// distance to the listener (AudioListener::Position).
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/FieldKinds.h"

namespace gw {

class AudioSource : public Component {
    GW_TYPE(AudioSource)
public:
    Ref<AudioClip> clip;       // what Play plays; assigning another stops the one playing
    bool loop = false;         // start again at the end
    float volume = 1.0f;       // 0..1, times the listener volume; read every frame
    float pitch = 1.0f;        // playback speed, 0.25..4 (2: an octave up); read every frame
    bool pauseWithGame = false;  // held while the game's time scale is 0 (the world stands still)
    bool spatial = false;      // fades with the distance to the listener
    float minDistance = 4.0f;  // metres: full volume up to here...
    float maxDistance = 80.0f; // ...then falling as minDistance / distance, silent from here
    float spread = 0.7f;       // 0..1: how far a spatial source leans to the side it is on
    bool playOnAwake = true;   // play each time the source is enabled
    bool music = false;        // the music: the effects' volume leaves it alone

    ~AudioSource() override;
    /// Plays `clip` from its start (a source already playing starts over). Nothing
    /// plays without a clip or on a disabled source.
    void Play();
    /// Holds the sound where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Ends the sound and goes back to the start.
    void Stop();
    /// True while sounding (not while paused).
    bool isPlaying() const { return isPlaying_; }
    bool isPaused() const { return playing_ && paused_; }
    /// True while a playing source is held because the game stands still.
    bool isHeld() const { return playing_ && held_; }
    /// Seconds into the clip.
    double time() const { return time_; }
    /// The volume the backend was given: `volume`, faded by distance when spatial.
    float effectiveVolume() const { return sentVolume_ < 0 ? 0.0f : sentVolume_; }
    /// The distance fade of a spatial source `distance` metres from the listener, 0..1.
    float Attenuation(float distance) const;
    /// The backend's voice while playing or paused, else 0.
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Moves the position on by `realSeconds` and keeps the backend in step (the audio system).
    void Advance(double realSeconds);

    /// Registers the type (reaches the private fields the scene sets and dumps read).
    static void Describe(TypeBuilder<AudioSource>& type);

private:
    void StartVoice();
    void EndVoice();
    void SetState(bool playing, bool paused);
    /// What the backend plays it at: its volume, times the effects' unless it is music,
    /// faded by distance when spatial.
    float Loudness() const;
    /// The distance fade now, 1 for a source that is not spatial or with no one to hear it.
    float DistanceGain() const;
    /// -1 left .. 1 right of the listener, 0 for a source that is not spatial.
    float Pan() const;
    bool GameStandsStill() const;

    std::shared_ptr<AudioClip> playingClip_;
    ReadOnly<bool> isPlaying_;   // mirror of isPlaying() for dumps
    ReadOnly<double> time_;
    bool playing_ = false;
    bool paused_ = false;
    bool held_ = false;  // paused on the backend because the game stands still
    VoiceId voice_ = 0;
    bool voiceLoops_ = false;
    float sentVolume_ = -1;
    float sentPitch_ = 1;
    float sentPan_ = 0;
};

}  // namespace gw
