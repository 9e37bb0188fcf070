// ClickSound: the click every button makes when it is clicked, in every scene. One is
// enough for the game: it lives on an object kept across scene loads, and a second copy
// (the start-up objects made again) removes its own object as the music does.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class ClickSound : public Component {
    GW_TYPE(ClickSound)
public:
    Ref<AudioSource> source;  // plays the click from its start on every click

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gw
