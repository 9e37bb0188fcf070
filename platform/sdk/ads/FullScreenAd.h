// FullScreenAd: what the interstitial, app-open, rewarded and rewarded-interstitial ads
// share: the can-show query, destroy, the response information and the six events.
// An ad is shown once; showing it again fails to open with AdErrorCode::AdReused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ads/AdEvent.h"
#include "platform/sdk/ads/AdTypes.h"

namespace gw::ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat Format() const { return format_; }
    const std::string& AdUnitId() const { return responseInfo_.adUnitId; }
    /// True while the ad is loaded, not yet shown, not destroyed, and from this network run.
    bool CanShowAd() const;
    /// After this the ad raises no event and cannot be shown. An ad on screen stays up
    /// until it closes (the app still comes back), silently.
    void Destroy();
    bool IsDestroyed() const { return state_ == State::Destroyed; }
    /// The response the ad was loaded with (its text form via ToString()).
    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }

    AdEvent<const AdValue&> onAdPaid;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;
    AdEvent<const AdError&> onAdFullScreenContentFailed;

  protected:
    FullScreenAd(AdFormat format, const AdResponse& response);
    /// Puts the ad on screen through the network; `onReward` is empty for unrewarded formats.
    void Present(std::function<void(const Reward&)> onReward);

  private:
    friend class Network;
    enum class State { Ready, Shown, Destroyed };

    /// False once destroyed or when the network was reset since the load: no more events.
    bool Live() const;

    AdFormat format_;
    ResponseInfo responseInfo_;
    std::uint64_t generation_;
    State state_ = State::Ready;
};

}  // namespace gw::ads
