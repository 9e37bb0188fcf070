// Network: the in-process simulated ad network behind every ad format.
//
// Provides: initialisation with an adapter status; banner and full-screen loads whose fill,
// latency, show length, show failures, rewards and paid values come from NetworkSettings
// and its seed (same seed and same calls, same run); a full-screen show that sends the app
// to the background and brings it back as a phone does; closing and clicking the ad on
// screen (automation, the windowed host); a Snapshot of what is on screen; a log of requests.
// Leaves out: real creatives, mediation, ad expiry, frequency caps, banner auto-refresh,
// banner clicks and paid events, threads (every callback runs on the main loop, from Tick).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/DueQueue.h"
#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/AdSize.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/NetworkSettings.h"

namespace gw::ads {

class BannerView;
class FullScreenAd;

struct BannerSnapshot {
    int id = 0;
    std::string adUnitId;
    std::string sizeName;  // AdSize::Name()
    AdPosition position = AdPosition::Top;
    SizeDp sizeDp;
    int xPixels = 0;  // top-left corner on the network's screen
    int yPixels = 0;
    int widthPixels = 0;
    int heightPixels = 0;
    bool loaded = false;
    bool visible = false;
    bool onScreen = false;  // loaded and visible: draw it
};

struct FullScreenSnapshot {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string responseId;
    double shownAt = 0;     // real seconds (network clock) when Show was called
    double showLength = 0;  // real seconds it stays up if not closed
    bool closesByItself = true;
    bool rewarded = false;  // a rewarded format
    bool rewardEarned = false;
};

struct NetworkSnapshot {
    double now = 0;  // the realNowSeconds of the latest Tick
    bool initialized = false;
    ScreenMetrics screen;
    std::vector<BannerSnapshot> banners;           // every live view, drawn or not
    std::optional<FullScreenSnapshot> fullScreen;  // the ad on screen, if any
};

/// One load request as the network received it.
struct RequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdRequest request;
    double time = 0;  // network clock
    bool wellFormed = false;
    bool filled = false;  // will be answered with an ad
};

/// True for "ca-app-pub-<digits>/<digits>".
bool IsWellFormedAdUnitId(const std::string& adUnitId);

class Network {
  public:
    /// The process-wide network.
    static Network& Instance();

    // --- What the game calls -------------------------------------------------------
    /// Starts the SDK; `onComplete` runs from Tick after the initialise latency. Every call
    /// gets its own callback.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const { return initialized_; }

    // --- What the engine and hosts call --------------------------------------------
    /// Set by the engine: called with true when a full-screen ad takes the screen and with
    /// false when it closes, just before its closed event. Kept across Reset.
    std::function<void(bool paused)> onApplicationPause;

    /// Delivers every callback and event due by `realNowSeconds`, in the order they fell due.
    void Tick(double realNowSeconds);
    double Now() const { return now_; }
    /// Callbacks and events waiting for a Tick.
    std::size_t PendingCount() const { return queue_.Size(); }

    /// Replaces the settings and restarts the random draws from their seed.
    void Configure(const NetworkSettings& settings);
    /// Reads settings from a JSON file; a bad file is one logged error and the defaults.
    bool LoadSettings(const std::string& path);
    const NetworkSettings& Settings() const { return settings_; }

    /// The simulated phone's screen, for banner sizes. Kept across Reset.
    void SetScreen(const ScreenMetrics& screen) { screen_ = screen; }
    const ScreenMetrics& Screen() const { return screen_; }
    /// Headless (default true): a full-screen ad closes after its show length. A windowed
    /// host turns it off and closes ads from its close button. Kept across Reset.
    void SetAutoClose(bool on);
    bool AutoClose() const { return autoClose_; }

    /// Closes the full-screen ad on screen at the next Tick; a reward not yet earned is
    /// forfeited unless `rewardEarned`. False when no ad is up (or it is already closing).
    bool CloseFullScreenAd(bool rewardEarned = false);
    /// A click on the full-screen ad on screen, raised at the next Tick. False when none.
    bool ClickFullScreenAd();

    NetworkSnapshot Snapshot() const;
    /// The latest requests, oldest first (the last 256).
    const std::deque<RequestRecord>& RequestLog() const { return requestLog_; }

    /// Back to app start: not initialised, no pending callbacks, no banners or ad on screen,
    /// default settings, clock at 0. Ads handed out before become dead (cannot show, no
    /// events). The engine wiring (pause hook, screen, auto-close) stays.
    void Reset();

    /// Counts resets; ads remember the one they were loaded in.
    std::uint64_t Generation() const { return generation_; }

  private:
    friend class BannerView;
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class AppOpenAd;
    friend class RewardedAd;
    friend class RewardedInterstitialAd;

    using LoadDone = std::function<void(std::optional<AdResponse>, std::optional<LoadAdError>)>;

    struct OnScreen {
        std::shared_ptr<FullScreenAd> ad;
        double shownAt = 0;
        double showLength = 0;
        std::function<void(const Reward&)> onReward;  // empty for unrewarded formats
        Reward reward;
        bool rewardPending = false;
        bool rewardEarned = false;
        bool closing = false;
        std::optional<sdk::DueQueue::Key> rewardKey;
        std::optional<sdk::DueQueue::Key> closeKey;
    };

    Network();
    void RequestAd(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                   LoadDone done);
    void ShowFullScreen(std::shared_ptr<FullScreenAd> ad,
                        std::function<void(const Reward&)> onReward);
    void RegisterBanner(const std::shared_ptr<BannerView>& view);
    int NextBannerId() { return nextBannerId_++; }

    std::optional<AdError> ShowFailure(FullScreenAd& ad);
    void Open(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onReward);
    void ScheduleClose();
    void GrantReward();
    void FinishFullScreen();
    void PostEvent(const std::shared_ptr<FullScreenAd>& ad,
                   std::function<void(FullScreenAd&)> raise);
    void NotifyPause(bool paused);
    double Draw(AdFormat format);
    void Reseed();
    BannerSnapshot SnapshotOf(const BannerView& view) const;

    NetworkSettings settings_;
    ScreenMetrics screen_;
    bool autoClose_ = true;
    double now_ = 0;
    std::uint64_t generation_ = 1;
    bool initialized_ = false;
    std::array<std::mt19937, kAdFormatCount> rngs_;
    sdk::DueQueue queue_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    int nextBannerId_ = 1;
    int responseCounter_ = 0;
    std::optional<OnScreen> onScreen_;
    std::deque<RequestRecord> requestLog_;
};

}  // namespace gw::ads
