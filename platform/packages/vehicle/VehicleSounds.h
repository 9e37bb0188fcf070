// VehicleSounds: the sound of the vehicle the player drives. Its object goes where the
// vehicle is (so spatial sources on it and its children are heard from there); the
// engine loop follows the vehicle's EnginePitch() and EngineLoudness() smoothly, and the
// reverse beeper sounds while the vehicle backs up or the reverse pedal is held at a
// stop. One object serves every truck of the scene: it follows the active player vehicle
// unless `vehicle` names one.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class VehicleController;

class VehicleSounds : public Component {
    GW_TYPE(VehicleSounds)
public:
    Ref<VehicleController> vehicle;  // empty: the active player vehicle, whichever it is
    Ref<AudioSource> engine;         // the engine loop; its pitch and volume are set here
    Ref<AudioSource> reverseBeeper;  // optional: the beeper loop, played while reversing
    float response = 0.12f;          // seconds: pitch and volume close 63% of a change in this

    /// True while `v` counts as reversing: rolling backwards, or the reverse pedal held
    /// with the vehicle at a stop (it is about to back up).
    static bool Reversing(const VehicleController& v);

    void LateUpdate() override;
    void OnDisable() override;

private:
    VehicleController* Followed() const;
    void Silence();

    const VehicleController* heard_ = nullptr;  // the vehicle followed last frame
};

}  // namespace gw
