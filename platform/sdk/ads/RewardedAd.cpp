/*
 * Loads and shows rewarded ads through the shared Network: Load wraps the caller's callback so
 * that a response becomes an ad object and a failure a null ad with its error.
 */
#include "platform/sdk/ads/RewardedAd.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
    Network::Instance().RequestAd(
        AdFormat::Rewarded, adUnitId, request,
        [callback = std::move(callback)](std::optional<AdResponse> response,
                                         std::optional<LoadAdError> error) {
            if (!callback) return;
            if (response)
                callback(std::shared_ptr<RewardedAd>(new RewardedAd(*response)), std::nullopt);
            else
                callback(nullptr, std::move(error));
        });
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Network takes an empty reward handler to mean an unrewarded format, so a missing one becomes
    // a handler that does nothing.
    Present(onUserEarnedReward ? std::move(onUserEarnedReward) : [](const Reward&) {});
}

}  // namespace gw::ads
