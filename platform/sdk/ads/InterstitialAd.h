// InterstitialAd: the full-screen ad shown at natural breaks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace gw::ads {

class InterstitialAd : public FullScreenAd {
  public:
    /// Gets the loaded ad and no error, or none and the load error.
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;

    /// Requests an ad; `callback` runs from the network's Tick after the load latency
    /// (at the next Tick for a malformed identifier), never inside this call.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    /// Shows the ad: the app goes to the background until the ad closes.
    void Show();

  private:
    explicit InterstitialAd(const AdResponse& response)
        : FullScreenAd(AdFormat::Interstitial, response) {}
};

}  // namespace gw::ads
