// ExcivatorTrigger: the dig spot of the excavator level. The bucket reaching it starts
// the controller's dig stage on this object; the spot stays and fires on every entry
// while it is switched on.
#pragma once

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"

namespace groundworks {

class ExcivatorTrigger : public Script {
    GW_TYPE(ExcivatorTrigger)
public:
    Ref<GamePlay> Manager2;  // the level's controller

    /// The bucket ("Bucket"): starts GamePlay's ExcivatorPickScene on this object.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace groundworks
