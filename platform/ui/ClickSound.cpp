/*
 * Keeps one ClickSound for the whole process and hooks it to Button's click listener. Awake
 * settles which component that is, and OnEnable and OnDisable act for that one alone. The listener
 * looks up the component and its source again at each click, so either may be gone or disabled by
 * then.
 */
#include "platform/ui/ClickSound.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
    if (!source) Log::Error("ClickSound on '" + gameObject().Path() + "' has no source: buttons click silently");
    // Called from inside every button's click: a missing source must not cut the click short.
    Button::SetClickListener([self = Current()](Button&) {
        ClickSound* c = self.TryGet();
        if (!c || !c->isActiveAndEnabled()) return;
        if (AudioSource* s = c->source.TryGet()) s->Play();
    });
}

void ClickSound::OnDisable() {
    // A duplicate being removed must not silence the buttons, so the listener is cleared by the
    // kept component alone.
    if (Current().TryGet() == this) Button::SetClickListener(nullptr);
}

GW_REGISTER(ClickSound) { type.Field("source", &ClickSound::source); }

}  // namespace gw
