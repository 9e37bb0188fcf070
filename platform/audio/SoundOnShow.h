// SoundOnShow: plays a sound each time an object comes into view (becomes active): a
// load tipped out, a pile dropped. With `whileShown` the sound loops for as long as the
// object shows and stops when it goes (a machine at work while its cut-scene runs). It
// is heard from `at`, or from the watched object. An object already showing when this
// one starts plays nothing until it has been hidden and shown again.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class SoundOnShow : public Component {
    GW_TYPE(SoundOnShow)
public:
    Ref<GameObject> watched;   // the object whose showing is heard
    Ref<AudioSource> source;   // what plays; this object goes where the sound comes from
    Ref<Transform> at;         // optional: where the sound comes from (else `watched`)
    bool whileShown = false;   // loop while `watched` shows, stop when it goes

    void Start() override;
    void LateUpdate() override;

private:
    bool shown_ = false;
};

}  // namespace gw
