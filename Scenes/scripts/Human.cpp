/*
 * Hands play back from the walking worker to the vehicle. The trigger callback starts the hide
 * sequence and does not wait for its end, while the sequence swaps controls and cameras after a
 * pause in game time.
 */
#include "Scenes/scripts/Human.h"

#include "platform/packages/vehicle/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace groundworks {

void Human::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    StartSequence(HumanHide());
    VehicleController::ActivePlayerVehicle()->maxEngineSoundVolume = kEngineSoundVolume;
    wayarrow->SetActive(true);
}

Sequence Human::HumanHide() {
    // Holds a reference across the wait, so the members read afterwards still exist.
    const auto keep = shared_from_this();
    human->SetActive(false);
    transitionpanel->SetActive(true);
    co_await Wait(kHideSeconds);
    UI->SetActive(true);
    Camera* camera = MainCamera->GetComponent<Camera>();
    if (!camera) throw MissingReference("'MainCamera' has no Camera");
    // Comes on under the panel and before the worker's camera goes off, so the cut stays covered.
    camera->SetEnabled(true);
    transitionpanel->SetActive(false);
    HumanCamera->SetActive(false);
    ManUI->SetActive(false);
    // The point is used once; going ends this sequence too.
    Destroy(gameObject());
}

GW_REGISTER(Human) {
    type.Field("human", &Human::human)
        .Field("UI", &Human::UI)
        .Field("ManUI", &Human::ManUI)
        .Field("MainCamera", &Human::MainCamera)
        .Field("HumanCamera", &Human::HumanCamera)
        .Field("transitionpanel", &Human::transitionpanel)
        .Field("wayarrow", &Human::wayarrow);
}

}  // namespace groundworks
