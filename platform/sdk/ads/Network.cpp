/*
 * Simulates an ad network on one timed queue: loads, shows, rewards and closes post jobs, and Tick
 * runs those that are due, so the game's callbacks come from Tick and not from inside its own
 * calls. A load is decided in RequestAd and answered later; a show passes ShowFailure, then Open
 * fills onScreen_, which FinishFullScreen empties again. Random outcomes come from one seeded
 * generator per format, so a run can be repeated. Reset starts a new generation, which silences
 * ads and banners left from the old one.
 */
#include "platform/sdk/ads/Network.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdk/SettingsJson.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace gw::ads {

namespace {

constexpr std::size_t kRequestLogLength = 256;
constexpr std::string_view kAdUnitPrefix = "ca-app-pub-";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <class E>
E MakeError(AdErrorCode code, std::string message) {
    E error;
    error.code = static_cast<int>(code);
    error.message = std::move(message);
    return error;
}

// Where each position puts a banner, as shares of the free space across and down.
struct Anchor {
    float across;
    float down;
};
// Indexed by AdPosition's value, so the order must match the enum. A share of 1 puts all the free
// space before the banner, pushing it to the right or bottom edge.
constexpr std::array<Anchor, 7> kAnchors = {{
    {0.5f, 0.0f},  // Top
    {0.5f, 1.0f},  // Bottom
    {0.0f, 0.0f},  // TopLeft
    {1.0f, 0.0f},  // TopRight
    {0.0f, 1.0f},  // BottomLeft
    {1.0f, 1.0f},  // BottomRight
    {0.5f, 0.5f},  // Center
}};

}  // namespace

bool IsWellFormedAdUnitId(const std::string& adUnitId) {
    std::string_view id = adUnitId;
    if (!id.starts_with(kAdUnitPrefix)) return false;
    id.remove_prefix(kAdUnitPrefix.size());
    const std::size_t slash = id.find('/');
    // Both parts need at least one digit: "ca-app-pub-12/34" passes, while "ca-app-pub-12/" fails.
    // A second slash fails too, since it is not a digit.
    return slash != std::string_view::npos && AllDigits(id.substr(0, slash)) &&
           AllDigits(id.substr(slash + 1));
}

Network& Network::Instance() {
    static Network network;
    return network;
}

Network::Network() {
    // Seeds from the default settings, so draws are repeatable even if Configure is never called.
    Reseed();
}

void Network::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    const int latencyMillis = static_cast<int>(std::lround(settings_.initializeLatency * 1000));
    queue_.Post(now_ + settings_.initializeLatency,
                [this, onComplete = std::move(onComplete), latencyMillis] {
                    initialized_ = true;
                    InitializationStatus status;
                    status.adapterStatusMap[std::string(kAdapterClassName)] = {
                        AdapterState::Ready, "Ready", latencyMillis};
                    if (onComplete) onComplete(status);
                });
}

void Network::Tick(double realNowSeconds) {
    // Set before the jobs run, because jobs and the callbacks they make post new work relative to
    // now_.
    now_ = realNowSeconds;
    queue_.RunDue(now_);
}

void Network::Configure(const NetworkSettings& settings) {
    settings_ = settings;
    // Restarts the random sequences, even when the seed is unchanged. Jobs already queued keep the
    // times they were posted with.
    Reseed();
}

bool Network::LoadSettings(const std::string& path) {
    std::string error;
    std::optional<sdk::Json> json = sdk::ReadJsonFile(path, error);
    // Either step may fail, and both report through the same error text.
    std::optional<NetworkSettings> settings =
        json ? ParseNetworkSettings(json->dump(), error) : std::nullopt;
    if (!settings) {
        Log::Error("Ads: settings file \"" + path + "\" " + error + "; using the default settings");
        // A bad file replaces the current settings with the defaults rather than leaving the
        // earlier ones in force.
        Configure(NetworkSettings{});
        return false;
    }
    Configure(*settings);
    return true;
}

void Network::SetAutoClose(bool on) {
    autoClose_ = on;
    // Once CloseFullScreenAd has begun, the close is already queued, so the switch only affects
    // later ads.
    if (!onScreen_ || onScreen_->closing) return;
    if (!on && onScreen_->closeKey) {
        queue_.Cancel(*onScreen_->closeKey);
        onScreen_->closeKey.reset();
    } else if (on && !onScreen_->closeKey) {
        ScheduleClose();
    }
}

bool Network::CloseFullScreenAd(bool rewardEarned) {
    if (!onScreen_ || onScreen_->closing) return false;
    // Makes a second call return false, so one ad cannot be closed twice before the next Tick.
    onScreen_->closing = true;
    if (onScreen_->closeKey) queue_.Cancel(*onScreen_->closeKey);
    // A pending reward implies that rewardKey is set, as Open sets the two together. The timed job
    // is cancelled first, then the reward is either posted for now, ahead of the close below, or
    // given up.
    if (onScreen_->rewardPending) {
        queue_.Cancel(*onScreen_->rewardKey);
        if (rewardEarned)
            queue_.Post(now_, [this] { GrantReward(); });
        else
            onScreen_->rewardPending = false;
    }
    queue_.Post(now_, [this] { FinishFullScreen(); });
    return true;
}

bool Network::ClickFullScreenAd() {
    if (!onScreen_) return false;
    PostEvent(onScreen_->ad, [](FullScreenAd& ad) { ad.onAdClicked.Invoke(); });
    return true;
}

void Network::Reset() {
    // Dropping the queue means that unanswered loads never call back. The screen, the auto-close
    // switch and the pause hook are not reset here.
    queue_.Clear();
    banners_.clear();
    onScreen_.reset();
    requestLog_.clear();
    settings_ = NetworkSettings{};
    now_ = 0;
    // Advanced rather than zeroed, so ads and banners the game still holds no longer match and
    // count as dead.
    ++generation_;
    initialized_ = false;
    nextBannerId_ = 1;
    responseCounter_ = 0;
    // Must follow the settings assignment above, since it reads the seed from there.
    Reseed();
}

void Network::RequestAd(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                        LoadDone done) {
    const FormatSettings& fs = settings_.For(format);
    const bool wellFormed = IsWellFormedAdUnitId(adUnitId);
    // A malformed identifier skips the draw, so it does not shift the outcomes of later requests.
    // The result is fixed here, not when the answer is delivered.
    const bool filled = wellFormed && Draw(format) < fs.fillRate;
    requestLog_.push_back({format, adUnitId, request, now_, wellFormed, filled});
    if (requestLog_.size() > kRequestLogLength) requestLog_.pop_front();

    if (!wellFormed) {
        LoadAdError error = MakeError<LoadAdError>(
            AdErrorCode::InvalidRequest, "Invalid ad unit identifier \"" + adUnitId +
                                             "\": expected ca-app-pub-<digits>/<digits>.");
        // Queued even though the answer is known, so the callback does not run inside the load
        // call.
        queue_.Post(now_, [done = std::move(done), error] { done(std::nullopt, error); });
        return;
    }
    // The counter is shared by all formats and also advances on a no-fill: a banner request and
    // then an interstitial one give "banner-1" and "interstitial-2". The latency is the configured
    // one, not a measurement.
    ResponseInfo info{std::string(FormatName(format)) + "-" + std::to_string(++responseCounter_),
                      std::string(kAdapterClassName), adUnitId, fs.loadLatency};
    queue_.Post(
        now_ + fs.loadLatency, [this, done = std::move(done), info = std::move(info), filled] {
            if (filled)
                done(AdResponse(info, generation_), std::nullopt);
            else
                done(std::nullopt, MakeError<LoadAdError>(AdErrorCode::NoFill,
                                                          "No fill: no ad for this request."));
        });
}

// Returns why the ad cannot be shown, or none. The order decides the answer: showing the ad that
// is on screen a second time reports AdReused, not AdAlreadyShowing. An ad refused because another
// is up stays Ready and can be shown later.
std::optional<AdError> Network::ShowFailure(FullScreenAd& ad) {
    if (!ad.Live()) return MakeError<AdError>(AdErrorCode::AdDestroyed, "The ad was destroyed.");
    if (ad.state_ == FullScreenAd::State::Shown)
        return MakeError<AdError>(AdErrorCode::AdReused, "The ad has already been shown.");
    if (onScreen_)
        return MakeError<AdError>(AdErrorCode::AdAlreadyShowing,
                                  "Another full-screen ad is on screen.");
    // Drawn last, so refusals for other reasons use up no random number. Loads of the same format
    // draw from this sequence too.
    if (Draw(ad.Format()) < settings_.For(ad.Format()).showFailureRate) {
        ad.state_ = FullScreenAd::State::Shown;  // a failed show uses the ad up, as on a phone
        return MakeError<AdError>(AdErrorCode::InternalError, "The ad failed to show.");
    }
    return std::nullopt;
}

void Network::ShowFullScreen(std::shared_ptr<FullScreenAd> ad,
                             std::function<void(const Reward&)> onReward) {
    if (std::optional<AdError> failure = ShowFailure(*ad)) {
        // PostEvent checks the ad again when the job runs, so a destroyed ad stays silent here as
        // well.
        PostEvent(ad, [error = *failure](FullScreenAd& a) {
            a.onAdFullScreenContentFailed.Invoke(error);
        });
        return;
    }
    // Set at once rather than from the queue, so a second Show before the next Tick is refused.
    ad->state_ = FullScreenAd::State::Shown;
    Open(std::move(ad), std::move(onReward));
}

void Network::Open(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onReward) {
    const FormatSettings& fs = settings_.For(ad->Format());
    // Occupied from this call on, although the pause hook and the opened event wait for Tick. The
    // length and reward are copied, so a later Configure does not change an ad already up.
    onScreen_ = OnScreen{};
    onScreen_->ad = ad;
    onScreen_->shownAt = now_;
    onScreen_->showLength = fs.showLength;
    onScreen_->reward = {fs.rewardType, fs.rewardAmount};

    // Posting order is the order the game sees for jobs due at the same time: pause, opened,
    // impression, paid.
    queue_.Post(now_, [this] { NotifyPause(true); });
    PostEvent(ad, [](FullScreenAd& a) { a.onAdFullScreenContentOpened.Invoke(); });
    PostEvent(ad, [](FullScreenAd& a) { a.onAdImpressionRecorded.Invoke(); });
    PostEvent(ad, [value = AdValue{fs.valueMicros, fs.currencyCode}](FullScreenAd& a) {
        a.onAdPaid.Invoke(value);
    });
    if (onReward) {
        // A negative delay, or one longer than the ad, means the end: with a length of 5 and a
        // delay of 8 the reward comes after 5 seconds.
        const bool atEnd = fs.rewardAfter < 0 || fs.rewardAfter > fs.showLength;
        onScreen_->onReward = std::move(onReward);
        onScreen_->rewardPending = true;
        onScreen_->rewardKey =
            queue_.Post(now_ + (atEnd ? fs.showLength : fs.rewardAfter), [this] { GrantReward(); });
    }
    if (autoClose_) ScheduleClose();  // after the reward, so a reward due at the end comes first
}

void Network::ScheduleClose() {
    // Auto-close may be switched on late: an ad shown at 10 with length 5 would be due at 15, but
    // if switched on at 20 it closes at 20.
    const double closeAt = std::max(now_, onScreen_->shownAt + onScreen_->showLength);
    onScreen_->closeKey = queue_.Post(closeAt, [this] { FinishFullScreen(); });
}

void Network::GrantReward() {
    if (!onScreen_ || !onScreen_->rewardPending) return;
    onScreen_->rewardPending = false;
    onScreen_->rewardEarned = true;
    // The reward counts as earned even if the ad was destroyed meanwhile; just the callback is
    // skipped.
    if (onScreen_->ad->Live()) {
        const std::function<void(const Reward&)> onReward = onScreen_->onReward;
        onReward(onScreen_->reward);
    }
}

void Network::FinishFullScreen() {
    if (!onScreen_) return;
    // The ad is taken out and the slot emptied before anything is called, so a closed handler can
    // show another ad straight away.
    const std::shared_ptr<FullScreenAd> ad = std::move(onScreen_->ad);
    onScreen_.reset();
    // Runs even for a destroyed ad, because the app was paused and has to come back; the closed
    // event alone depends on Live.
    NotifyPause(false);
    if (ad->Live()) ad->onAdFullScreenContentClosed.Invoke();
}

void Network::PostEvent(const std::shared_ptr<FullScreenAd>& ad,
                        std::function<void(FullScreenAd&)> raise) {
    // The job owns a reference, keeping the ad alive until it runs. Live is checked then and not
    // when posting, so destroying an ad also drops its events still in the queue.
    queue_.Post(now_, [ad, raise = std::move(raise)] {
        if (ad->Live()) raise(*ad);
    });
}

void Network::NotifyPause(bool paused) {
    // Called through a copy, so the hook may replace onApplicationPause while it is running.
    const std::function<void(bool)> hook = onApplicationPause;
    if (hook) hook(paused);
}

double Network::Draw(AdFormat format) {
    // Dividing by 2 to the power 32 brings a 32-bit draw into the range from 0 up to but not
    // including 1, so a rate of 0 never hits and a rate of 1 always does.
    return rngs_[static_cast<std::size_t>(format)]() / 4294967296.0;
}

void Network::Reseed() {
    for (int f = 0; f < kAdFormatCount; ++f) {
        // Mixing in the format's index gives each format its own sequence, so extra banner loads
        // do not change how interstitials turn out.
        std::seed_seq seq{settings_.seed, static_cast<std::uint32_t>(f)};
        rngs_[f].seed(seq);
    }
}

void Network::RegisterBanner(const std::shared_ptr<BannerView>& view) {
    // Dead entries are cleared out on each registration, which keeps the list from growing as
    // banners come and go.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) {
        std::shared_ptr<BannerView> v = w.lock();
        return !v || v->IsDestroyed();
    });
    banners_.push_back(view);
}

// Works out where a banner lies on the current screen. A 320x50 banner at density 3 is 960x150
// pixels; at the bottom of a 1920x1080 screen it starts at x = 960 * 0.5 = 480 and y = 930 * 1 =
// 930.
BannerSnapshot Network::SnapshotOf(const BannerView& view) const {
    BannerSnapshot s;
    s.id = view.Id();
    s.adUnitId = view.AdUnitId();
    s.sizeName = view.Size().Name();
    s.position = view.Position();
    s.sizeDp = view.Size().Resolve(screen_);
    s.widthPixels = static_cast<int>(std::lround(s.sizeDp.width * screen_.density));
    s.heightPixels = static_cast<int>(std::lround(s.sizeDp.height * screen_.density));
    const Anchor anchor = kAnchors[static_cast<std::size_t>(view.Position())];
    s.xPixels =
        static_cast<int>(std::lround((screen_.widthPixels - s.widthPixels) * anchor.across));
    s.yPixels =
        static_cast<int>(std::lround((screen_.heightPixels - s.heightPixels) * anchor.down));
    s.loaded = view.IsLoaded();
    s.visible = view.IsVisible();
    s.onScreen = view.IsOnScreen();
    return s;
}

// Copies the state into plain values that stay valid after the network moves on. Views destroyed
// since the last registration may still be listed, so they are skipped here; hidden and unloaded
// ones are included.
NetworkSnapshot Network::Snapshot() const {
    NetworkSnapshot snap;
    snap.now = now_;
    snap.initialized = initialized_;
    snap.screen = screen_;
    for (const std::weak_ptr<BannerView>& weak : banners_)
        if (std::shared_ptr<BannerView> view = weak.lock(); view && !view->IsDestroyed())
            snap.banners.push_back(SnapshotOf(*view));
    if (onScreen_) {
        const FullScreenAd& ad = *onScreen_->ad;
        snap.fullScreen = FullScreenSnapshot{ad.Format(),
                                             ad.AdUnitId(),
                                             ad.GetResponseInfo().responseId,
                                             onScreen_->shownAt,
                                             onScreen_->showLength,
                                             autoClose_,
                                             bool(onScreen_->onReward),
                                             onScreen_->rewardEarned};
    }
    return snap;
}

}  // namespace gw::ads
