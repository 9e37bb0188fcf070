/*
 * Tracks whether an ad may still be shown or raise events; the network moves it to Shown.
 */
#include "platform/sdk/ads/FullScreenAd.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

FullScreenAd::FullScreenAd(AdFormat format, const AdResponse& response)
    : format_(format), responseInfo_(response.Info()), generation_(response.Generation()) {}

bool FullScreenAd::Live() const {
    return state_ != State::Destroyed && generation_ == Network::Instance().Generation();
}

bool FullScreenAd::CanShowAd() const {
    return Live() && state_ == State::Ready;
}

void FullScreenAd::Destroy() {
    state_ = State::Destroyed;
}

void FullScreenAd::Present(std::function<void(const Reward&)> onReward) {
    // shared_from_this needs an ad already owned by a shared_ptr, and lets the network hold it
    // while on screen.
    Network::Instance().ShowFullScreen(shared_from_this(), std::move(onReward));
}

}  // namespace gw::ads
