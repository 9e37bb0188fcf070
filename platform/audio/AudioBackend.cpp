/*
 * Holds the process's one sound backend in a function-local static, built silent on first use and
 * replaced through SetBackend.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/SilentAudioBackend.h"

namespace gw {
namespace {

std::unique_ptr<AudioBackend>& BackendSlot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend& Audio::Backend() { return *BackendSlot(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    BackendSlot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The listener's volume, or 0 while muted, is passed to the backend just installed.
    BackendSlot()->SetMasterVolume(AudioListener::muted() ? 0.0f : AudioListener::volume());
}

}  // namespace gw
