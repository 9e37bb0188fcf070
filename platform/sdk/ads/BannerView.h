// BannerView: a banner of one size at one screen position. It appears once a load
// succeeds, unless hidden; Hide and Show only change whether it is drawn. Dropping the
// last reference to a view destroys it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdk/ads/AdEvent.h"
#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/AdSize.h"
#include "platform/sdk/ads/AdTypes.h"

namespace gw::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    /// A new view, not loaded yet, visible once loaded.
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Requests an ad; the loaded or load-failed event follows from Tick. A newer load
    /// replaces an unfinished one, whose answer is dropped.
    void LoadAd(const AdRequest& request);
    /// Draws the view (once it has loaded).
    void Show();
    /// Stops drawing it; the loaded ad is kept for the next Show.
    void Hide();
    /// Removes the view for good; it raises no more events.
    void Destroy();

    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_; }
    bool IsDestroyed() const;
    /// Loaded, visible and not destroyed: what a phone would draw.
    bool IsOnScreen() const { return loaded_ && visible_ && !IsDestroyed(); }
    int Id() const { return id_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    const AdSize& Size() const { return size_; }
    AdPosition Position() const { return position_; }
    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }
    /// Size on the network's screen now.
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    AdEvent<> onBannerAdLoaded;
    AdEvent<const LoadAdError&> onBannerAdLoadFailed;

  private:
    BannerView(int id, std::string adUnitId, AdSize size, AdPosition position,
               std::uint64_t generation);

    int id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t generation_;  // the network run it belongs to
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    std::uint64_t loadSerial_ = 0;  // the latest LoadAd; older answers are dropped
    ResponseInfo responseInfo_;
};

}  // namespace gw::ads
