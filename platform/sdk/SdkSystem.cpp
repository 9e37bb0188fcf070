#include "platform/sdk/SdkSystem.h"

#include "platform/sdk/Sdk.h"

namespace gw {
namespace {
// The system whose World receives the network's pause notifications (the newest one).
const SdkSystem* hookOwner = nullptr;
}  // namespace

SdkSystem::SdkSystem(World& world) : world_(world) {
    hookOwner = this;
    ads::Network::Instance().onApplicationPause = [this](bool paused) {
        world_.SetApplicationPaused(paused);
    };
}

SdkSystem::~SdkSystem() {
    if (hookOwner != this) return;
    hookOwner = nullptr;
    ads::Network::Instance().onApplicationPause = nullptr;
}

void SdkSystem::PumpEvents(double realNow) {
    // A faulty handler is logged like any other script fault; the callbacks still due
    // after it wait for the next frame.
    world_.SafeCall(nullptr, "SdkSystem", "PumpEvents", [realNow] { sdk::Tick(realNow); });
}

}  // namespace gw
