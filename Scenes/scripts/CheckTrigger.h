// CheckTrigger: an inspection point for the walking inspector. Each point counts once on
// the level controller and goes; the fourth one reached opens the inspection report.
#pragma once

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"

namespace groundworks {

class CheckTrigger : public Script {
    GW_TYPE(CheckTrigger)
public:
    static constexpr int kPointsForReport = 4;  // inspection points reached when the report opens

    Ref<GamePlay> manager;  // the level's controller, which keeps the count

    /// The inspector ("Animal"): counts, opens the report at the fourth, removes the point.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace groundworks
