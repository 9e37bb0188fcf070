// SdkSystem: plugs the SDK stand-ins (ads, consent, analytics) into the frame.
//
// Provides: every SDK callback delivered at frame step 3 from the real clock, and the ad
// network's app-background hook routed to World::SetApplicationPaused, so a full-screen
// ad sends every script OnApplicationPause(true) and its close brings back (false).
// Leaves out: loading SDK settings and the data folder (the host's start-up does that).
#pragma once

#include "platform/core/World.h"

namespace gw {

class SdkSystem : public WorldSystem {
public:
    /// Takes over the ad network's pause hook for `world`; made by World::System<SdkSystem>().
    explicit SdkSystem(World& world);
    /// Lets go of the pause hook if this system still holds it.
    ~SdkSystem() override;
    SdkSystem(const SdkSystem&) = delete;
    SdkSystem& operator=(const SdkSystem&) = delete;

    /// Step 3: delivers every SDK callback due by `realNow` (real seconds since start).
    void PumpEvents(double realNow) override;

private:
    World& world_;
};

}  // namespace gw
