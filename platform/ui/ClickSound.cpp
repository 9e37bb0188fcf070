#include "platform/ui/ClickSound.h"

#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace gw {
namespace {

Ref<ClickSound>& Current() {
    static Ref<ClickSound> current;
    return current;
}

}  // namespace

GW_PROCESS_RESET(ClickSoundCurrent) { Current() = {}; }

void ClickSound::Awake() {
    if (Current() && Current().TryGet() != this) {
        Destroy(gameObject());
        return;
    }
    Current() = gameObject().GetRef<ClickSound>();
    DontDestroyOnLoad(gameObject());
}

void ClickSound::OnEnable() {
    if (Current().TryGet() != this) return;
    Button::SetClickListener([self = Current()](Button&) {
        if (ClickSound* c = self.TryGet(); c && c->isActiveAndEnabled()) c->source->Play();
    });
}

void ClickSound::OnDisable() {
    if (Current().TryGet() == this) Button::SetClickListener(nullptr);
}

GW_REGISTER(ClickSound) { type.Field("source", &ClickSound::source); }

}  // namespace gw
