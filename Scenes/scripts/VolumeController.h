// VolumeController: ties the volume slider to the music source and to the volume over
// every sound, stores the chosen volume, and puts the game at full volume on its first run.
//
// The background music lives on an object that outlives every scene, which a scene file
// cannot name. A scene therefore leaves `AudioSource` empty to mean "the surviving
// background music": the source is looked up on BackGroundMusicController::Instance()
// at each use, so a main menu opened again never holds the source of a copy that has
// destroyed itself.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Slider.h"

namespace groundworks {

class VolumeController : public Script {
    GW_TYPE(VolumeController)
public:
    Ref<Slider> musicslider;          // the volume slider, 0..1
    Ref<gw::AudioSource> AudioSource;  // the music; empty: the background music's own source

    /// Applies the first-run default, restores the stored volume, starts the music.
    void Start() override;
    /// Keeps the music source at the chosen volume.
    void Update() override;
    /// The slider moved: remember `volume`, store it and set it over every sound.
    void updateVolume(float volume);

private:
    gw::AudioSource& Music();

    float musicVolume = 1.0f;  // 0..1; replaced from the store as the object starts
};

}  // namespace groundworks
