/*
 * Wraps the network's answer to an app-open request in a new ad object, or passes on the load
 * error, and shows the ad without a reward.
 */
#include "platform/sdk/ads/AppOpenAd.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    Network::Instance().RequestAd(
        AdFormat::AppOpen, adUnitId, request,
        [callback = std::move(callback)](std::optional<AdResponse> response,
                                         std::optional<LoadAdError> error) {
            if (!callback) return;
            if (response)
                callback(std::shared_ptr<AppOpenAd>(new AppOpenAd(*response)), std::nullopt);
            else
                callback(nullptr, std::move(error));
        });
}

void AppOpenAd::Show() {
    // An empty reward callback keeps Network::Open from scheduling a reward.
    Present(nullptr);
}

}  // namespace gw::ads
