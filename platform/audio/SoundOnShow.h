// SoundOnShow: plays a sound each time an object comes into view (becomes active), from
// where that object is: a load tipped out, a pile dropped. An object already showing
// when this one starts plays nothing until it has been hidden and shown again.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class SoundOnShow : public Component {
    GW_TYPE(SoundOnShow)
public:
    Ref<GameObject> watched;   // the object whose showing is heard
    Ref<AudioSource> source;   // what plays, moved with this object to `watched`

    void Start() override;
    void LateUpdate() override;

private:
    bool shown_ = false;
};

}  // namespace gw
