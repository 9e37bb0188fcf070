// SpannerComplete: the last point of the repair level. The worker reaching it (or the
// scene calling Complete) stops the countdown and, 1.5 s later, shows the completion
// panel and pays the reward. It stays, so every further entry pays again.
#pragma once

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"

namespace groundworks {

class SpannerComplete : public Script {
    GW_TYPE(SpannerComplete)
public:
    static constexpr double kPanelDelay = 1.5;  // game seconds from arrival to the panel

    Ref<GamePlay> manger;  // the level's controller

    /// The worker ("Animal"): starts SpannerComplet.
    void OnTriggerEnter(Collider& other) override;
    /// Starts SpannerComplet.
    void Complete();

private:
    /// Countdown off, on-foot controls away, then the panel, the reward and time scale 1.
    Sequence SpannerComplet();
};

}  // namespace groundworks
