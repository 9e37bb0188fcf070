/*
 * Keeps a sound object on the followed vehicle and matches its audio sources to it. Each
 * LateUpdate picks the vehicle, moves the object there, sets the engine loop's pitch and volume,
 * then switches the beeper. With no enabled vehicle to follow, both sources stop. heard_ is
 * compared but not dereferenced; clearing it makes the next vehicle start at its own revs.
 */
#include "platform/packages/vehicle/VehicleSounds.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/vehicle/VehicleController.h"

namespace gw {
namespace {

constexpr float kBackingKmh = 1.0f;  // the controller backs up below this with the pedal held

void PlayLooped(AudioSource& source) {
    // A paused source is left paused instead of being restarted.
    if (source.isPlaying() || source.isPaused()) return;
    source.loop = true;
    source.Play();
}

void StopIfPlaying(AudioSource& source) {
    if (source.isPlaying() || source.isPaused()) source.Stop();
}

}  // namespace

bool VehicleSounds::Reversing(const VehicleController& v) {
    return v.SpeedKmh() < -kBackingKmh || (v.input().reverse > 0 && v.SpeedKmh() < kBackingKmh);
}

VehicleController* VehicleSounds::Followed() const {
    // A vehicle that was named but no longer exists gives silence, not a fallback to the active
    // player vehicle.
    VehicleController* v = vehicle.WasSet() ? vehicle.TryGet() : VehicleController::ActivePlayerVehicle().TryGet();
    return v && v->isActiveAndEnabled() ? v : nullptr;
}

void VehicleSounds::LateUpdate() {
    VehicleController* v = Followed();
    if (!v) {
        heard_ = nullptr;
        Silence();
        return;
    }
    transform().SetPositionAndRotation(v->transform().position(), v->transform().rotation());

    AudioSource& e = *engine;
    const float pitch = v->EnginePitch(), loudness = v->EngineLoudness();
    if (v != heard_) {  // another truck: no glide from the last one's revs
        e.pitch = pitch;
        e.volume = loudness;
        heard_ = v;
    } else {
        // Game time: the revs stand still with the game, as the vehicle does.
        const float dt = static_cast<float>(world().deltaTime());
        // The exponential makes the glide independent of frame rate: with dt equal to response, k
        // = 1 - 1/e, about 0.63. A dt of 0 gives k = 0, and a response of 0 or less jumps straight
        // to the target.
        const float k = response > 0 ? 1.0f - std::exp(-dt / response) : 1.0f;
        e.pitch += (pitch - e.pitch) * k;
        e.volume += (loudness - e.volume) * k;
    }
    PlayLooped(e);

    if (AudioSource* beeper = reverseBeeper.TryGet()) {
        if (Reversing(*v)) PlayLooped(*beeper);
        else StopIfPlaying(*beeper);
    }
}

void VehicleSounds::OnDisable() {
    heard_ = nullptr;
    Silence();
}

void VehicleSounds::Silence() {
    if (AudioSource* e = engine.TryGet()) StopIfPlaying(*e);
    if (AudioSource* b = reverseBeeper.TryGet()) StopIfPlaying(*b);
}

GW_REGISTER(VehicleSounds) {
    type.Field("vehicle", &VehicleSounds::vehicle)
        .Field("engine", &VehicleSounds::engine)
        .Field("reverseBeeper", &VehicleSounds::reverseBeeper)
        .Field("response", &VehicleSounds::response);
}

}  // namespace gw
