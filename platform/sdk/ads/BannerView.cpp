/*
 * Keeps a banner's state and asks the network for its ad; nothing is drawn here. The network holds
 * registered views weakly, and a load's answer comes back through a callback that must still find
 * the view alive, undestroyed and on its latest load.
 */
#include "platform/sdk/ads/BannerView.h"

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

BannerView::BannerView(int id, std::string adUnitId, AdSize size, AdPosition position,
                       std::uint64_t generation)
    : id_(id),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      generation_(generation) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    Network& network = Network::Instance();
    std::shared_ptr<BannerView> view(new BannerView(network.NextBannerId(), std::move(adUnitId),
                                                    size, position, network.Generation()));
    network.RegisterBanner(view);
    return view;
}

bool BannerView::IsDestroyed() const {
    // Network::Reset advances the generation, which retires older views without touching them.
    return destroyed_ || generation_ != Network::Instance().Generation();
}

void BannerView::LoadAd(const AdRequest& request) {
    if (IsDestroyed()) return;
    // After two quick calls the serials are 1 and 2, so the answer carrying 1 is dropped.
    const std::uint64_t serial = ++loadSerial_;
    // Weak, so a pending load does not keep a dropped view alive.
    std::weak_ptr<BannerView> weak = weak_from_this();
    Network::Instance().RequestAd(
        AdFormat::Banner, adUnitId_, request,
        [weak, serial](std::optional<AdResponse> response, std::optional<LoadAdError> error) {
            std::shared_ptr<BannerView> self = weak.lock();
            if (!self || self->IsDestroyed() || serial != self->loadSerial_) return;
            if (response) {
                self->loaded_ = true;
                self->responseInfo_ = response->Info();
                self->onBannerAdLoaded.Invoke();
            } else {
                // loaded_ and the response information stay as they are, so a failed reload keeps
                // an ad that loaded earlier.
                self->onBannerAdLoadFailed.Invoke(*error);
            }
        });
}

void BannerView::Show() {
    if (!IsDestroyed()) visible_ = true;
}

void BannerView::Hide() {
    if (!IsDestroyed()) visible_ = false;
}

void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

float BannerView::GetHeightInPixels() const {
    const ScreenMetrics& screen = Network::Instance().Screen();
    return size_.Resolve(screen).height * screen.density;
}

float BannerView::GetWidthInPixels() const {
    const ScreenMetrics& screen = Network::Instance().Screen();
    return size_.Resolve(screen).width * screen.density;
}

}  // namespace gw::ads
