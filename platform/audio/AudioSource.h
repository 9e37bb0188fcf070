// AudioSource: plays a clip on its object. The source keeps its own state (playing,
// paused, position), which automation dumps read as the fields "isPlaying" and "time";
// playback runs in real time, so a time scale of 0 does not stop sounds.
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
    /// Seconds into the clip.
    double time() const { return time_; }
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
    /// What the backend plays it at: its volume, times the effects' unless it is music.
    float Loudness() const;

    std::shared_ptr<AudioClip> playingClip_;
    ReadOnly<bool> isPlaying_;   // mirror of isPlaying() for dumps
    ReadOnly<double> time_;
    bool playing_ = false;
    bool paused_ = false;
    VoiceId voice_ = 0;
    bool voiceLoops_ = false;
    float sentVolume_ = -1;
};

}  // namespace gw
