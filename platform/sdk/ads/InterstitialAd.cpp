/*
 * Turns the network's answer into an interstitial ad or a load error for the game's callback, and
 * shows the ad without a reward.
 */
#include "platform/sdk/ads/InterstitialAd.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
    Network::Instance().RequestAd(
        AdFormat::Interstitial, adUnitId, request,
        [callback = std::move(callback)](std::optional<AdResponse> response,
                                         std::optional<LoadAdError> error) {
            if (!callback) return;
            // The constructor is private, so std::make_shared could not call it; new inside this
            // member can.
            if (response)
                callback(std::shared_ptr<InterstitialAd>(new InterstitialAd(*response)),
                         std::nullopt);
            else
                callback(nullptr, std::move(error));
        });
}

void InterstitialAd::Show() {
    Present(nullptr);
}

}  // namespace gw::ads
