// RewardedInterstitialAd: a rewarded ad shown at natural breaks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace gw::ads {

class RewardedInterstitialAd : public FullScreenAd {
  public:
    /// Gets the loaded ad and no error, or none and the load error.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad,
                                            std::optional<LoadAdError> error)>;

    /// Requests an ad; `callback` runs from the network's Tick after the load latency
    /// (at the next Tick for a malformed identifier), never inside this call.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    /// Shows the ad; `onUserEarnedReward` runs (from Tick) once the reward is earned,
    /// before the ad closes. Closing early forfeits it.
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

  private:
    explicit RewardedInterstitialAd(const AdResponse& response)
        : FullScreenAd(AdFormat::RewardedInterstitial, response) {}
};

}  // namespace gw::ads
