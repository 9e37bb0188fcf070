/*
 * Requests rewarded interstitials from the shared Network and converts its answer for the caller,
 * who gets either a new ad or a null one with the error.
 */
#include "platform/sdk/ads/RewardedInterstitialAd.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback callback) {
    Network::Instance().RequestAd(
        AdFormat::RewardedInterstitial, adUnitId, request,
        [callback = std::move(callback)](std::optional<AdResponse> response,
                                         std::optional<LoadAdError> error) {
            if (!callback) return;
            // The constructor is private, so std::make_shared could not reach it; `new` works here
            // inside a member function.
            if (response)
                callback(
                    std::shared_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(*response)),
                    std::nullopt);
            else
                callback(nullptr, std::move(error));
        });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // A do-nothing handler stands in for an empty one, which would mark the ad as unrewarded.
    Present(onUserEarnedReward ? std::move(onUserEarnedReward) : [](const Reward&) {});
}

}  // namespace gw::ads
