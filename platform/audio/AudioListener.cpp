/*
 * Keeps the master volume, the mute flag and the effects gain as process-wide values. The volume
 * and mute setters store their value and go through Apply, which hands the backend one combined
 * figure. The effects gain is not sent from here: sources multiply it into their own volume.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/TypeRegistry.h"

namespace gw {
namespace {

float listenerVolume = 1.0f;
bool listenerMuted = false;
float effectsGain = 1.0f;

// Muting leaves listenerVolume alone: SetVolume(0.4) while muted still sends 0, and unmuting then
// sends 0.4.
void Apply() { Audio::Backend().SetMasterVolume(listenerMuted ? 0.0f : listenerVolume); }

}  // namespace

void AudioListener::OnEnable() { world().System<AudioSystem>().AddListener(*this); }
void AudioListener::OnDisable() { world().System<AudioSystem>().RemoveListener(*this); }

float AudioListener::volume() { return listenerVolume; }

void AudioListener::SetVolume(float value) {
    listenerVolume = Mathf::Clamp01(value);
    Apply();
}

void AudioListener::SetMuted(bool muted) {
    listenerMuted = muted;
    Apply();
}

bool AudioListener::muted() { return listenerMuted; }

float AudioListener::effectsVolume() { return effectsGain; }
void AudioListener::SetEffectsVolume(float value) { effectsGain = Mathf::Clamp01(value); }

// Goes through the setters rather than the variables, so the backend's master volume is put back
// too.
GW_PROCESS_RESET(AudioListenerVolume) {
    AudioListener::SetMuted(false);
    AudioListener::SetVolume(1.0f);
    AudioListener::SetEffectsVolume(1.0f);
}

[[maybe_unused]] const bool volumeValue = (RegisterProcessValue("AudioListener.volume",
    ProcessValue{[] { return FieldValue(static_cast<double>(AudioListener::volume())); },
                 [](const FieldValue& v) {
                     // Whole numbers pass as well as fractions; anything else throws before the
                     // volume is touched.
                     if (!v.Is<double>() && !v.Is<int64_t>())
                         throw std::invalid_argument("AudioListener.volume takes a number");
                     AudioListener::SetVolume(static_cast<float>(v.Number()));
                 }}),
                                           true);

GW_REGISTER(AudioListener) {}

}  // namespace gw
