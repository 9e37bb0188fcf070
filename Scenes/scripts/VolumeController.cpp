#include "Scenes/scripts/VolumeController.h"

#include "Scenes/scripts/BackGroundMusicController.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/store/Store.h"

namespace groundworks {
namespace {
constexpr float kVolumeDefaultsApplied = 2.0f;  // "Soundsss" once the first run is over
}

void VolumeController::Start() {
    // Moving the slider is what stores the volume (through its binding to updateVolume),
    // so the first-run full volume reaches the store only from a slider that starts below 1.
    if (PlayerPrefs::GetFloat(SavedKeys::Soundsss, 0) != kVolumeDefaultsApplied) {
        musicslider->SetValue(1);
        PlayerPrefs::SetFloat(SavedKeys::Soundsss, kVolumeDefaultsApplied);
    }
    musicVolume = PlayerPrefs::GetFloat(SavedKeys::Music, 0);
    musicslider->SetValue(musicVolume);
    Music().Play();
}

void VolumeController::Update() { Music().volume = musicVolume; }

void VolumeController::updateVolume(float volume) {
    musicVolume = volume;
    PlayerPrefs::SetFloat(SavedKeys::Music, volume);
    AudioListener::SetVolume(volume);
}

gw::AudioSource& VolumeController::Music() {
    if (AudioSource.WasSet()) return *AudioSource;
    BackGroundMusicController* music = BackGroundMusicController::Instance();
    Ref<gw::AudioSource> source = music ? music->gameObject().GetRef<gw::AudioSource>() : Ref<gw::AudioSource>();
    source.SetLabel("AudioSource");
    return *source;
}

GW_REGISTER(VolumeController) {
    type.Field("musicslider", &VolumeController::musicslider)
        .Field("AudioSource", &VolumeController::AudioSource)
        .Op("updateVolume", &VolumeController::updateVolume);
}

}  // namespace groundworks
