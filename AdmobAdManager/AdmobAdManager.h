// AdmobAdManager: the game's one ad manager. It wakes once at start-up, keeps itself
// alive across scene loads, initialises the ads SDK, preloads the full-screen formats
// once the SDK is ready, and offers the operations that menus and the level call through
// AdmobAdManager::instance at fixed points. Ad failures only reach the log.
//
// Formats: six banner slots sharing one identifier rotation; the interstitial; the
// app-open ad, shown when the player comes back from the background; the rewarded ad and
// the rewarded interstitial. Every full-screen show sequence saves the game time scale,
// may hold it at 0 for 2 s of real time (showLoadingAdsPanel), and the ad's end events
// set it back.
//
// One full-screen show at a time: a request made while another show sequence is waiting
// or its ad is on screen is ignored (one log line). Letting it through would save the
// frozen time scale of the first and leave the game stopped after both ads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scenes/scripts/Game.h"
#include "platform/sdk/Sdk.h"

namespace groundworks {

class AdmobAdManager : public Script {
    GW_TYPE(AdmobAdManager)
public:
    // The ad network's public test units: used when an identifier field is empty or
    // ShowTestAds is set, and then written into that field.
    static constexpr const char* kBannerTestAdUnitId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kInterstitialTestAdUnitId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kAppOpenTestAdUnitId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kRewardedInterstitialTestAdUnitId = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* kRewardedTestAdUnitId = "ca-app-pub-3940256099942544/5224354917";
    /// The one keyword every rewarded-interstitial request carries.
    static constexpr const char* kRewardedInterstitialKeyword = "construction";
    /// Real seconds a full-screen show holds the game still while the caller's loading panel shows.
    static constexpr double kLoadingPanelSeconds = 2.0;
    /// Game seconds between the app's return and the app-open check.
    static constexpr double kAppOpenCheckDelay = 0.15;
    /// Game seconds between a rewarded-interstitial request that found no ad and the next load.
    static constexpr double kRewardedInterstitialRetryDelay = 1.0;

    // ---- Fields, in the game's order (scene: set in the scene; the rest at run time) ----
    bool ShowTestAds = false;          // scene: every format loads its test unit; banners skip the rotation
    bool showLoadingAdsPanel = false;  // scene: full-screen shows hold time scale 0 for 2 s real time first
    bool stopShowingAds = false;       // scene: master switch for full-screen ads (banners ignore it)
    std::string interstitialAdID;          // scene
    std::string RewardeInterstitialAdID;   // scene
    bool wantToShowRewardedInterstitialAd = false;  // scene: enables loading the rewarded interstitial
    std::shared_ptr<ads::RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<ads::RewardedAd> _rewardedAd;
    std::string rewardedVideoID;       // scene
    bool wantToShowVideoAd = false;    // scene: enables loading and showing the rewarded ad
    std::string appOpenAdID;           // scene
    bool showAppOpenAd = false;        // scene: show the app-open ad on return (loading does not depend on it)
    std::shared_ptr<ads::AppOpenAd> appOpenAd;
    static Ref<AdmobAdManager> instance;  // the manager that woke first; empty at app start
    std::shared_ptr<ads::BannerView> bannerViewTopLeft;                 // standard banner, top-left
    std::shared_ptr<ads::BannerView> bannerViewTopRight;                // standard banner, top-right
    std::shared_ptr<ads::BannerView> bannerViewRectangleBottomLeft;     // medium rectangle, bottom-left
    std::shared_ptr<ads::BannerView> bannerViewFullAdaptiveTop;         // adaptive, full width, top
    std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveTop;  // adaptive, 500 dp, top
    std::shared_ptr<ads::BannerView> bannerViewSmartTop;                // smart banner, top
    bool bannerViewTopLeftLoaded = false;  // true while the slot's current view has loaded
    bool bannerViewTopRightLoaded = false;
    bool bannerViewRectangleBottomLeftLoaded = false;
    bool bannerViewFullAdaptiveTopLoaded = false;
    bool bannerViewCustomWidthAdaptiveTopLoaded = false;
    bool bannerViewSmartTopLoaded = false;

private:
    std::vector<std::string> admobBannerIds;  // scene: banner units, used in turn by every slot

public:
    int bannerInc = 0;  // index into admobBannerIds of the next banner creation
    std::shared_ptr<ads::InterstitialAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;  // loading, or loaded and not yet shown
    float currentTimeScale = 0;           // saved by the latest full-screen show; its end restores it
    bool wentToBackground = false;        // a real departure since the last full-screen ad event
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;

    // ---- Engine callbacks ----
    /// Becomes the instance unless one exists, stays alive across scene loads, initialises the SDK.
    void Awake() override;
    /// Leaving (true) marks a departure; coming back (false) arms the app-open check 0.15 s later.
    void OnApplicationPause(bool paused) override;

    // ---- Operations (registered: scenes and automation call them by name) ----
    /// Initialises the ads SDK; preloads the full-screen formats when it reports back.
    void InitAds();

    /// Shows the top-left standard banner, creating and loading it if the slot has not loaded.
    void ShowAdMobBannerTopLeft();
    /// Shows the top-right standard banner, creating and loading it if the slot has not loaded.
    void ShowAdMobBannerTopRight();
    /// Shows the bottom-left medium rectangle, creating and loading it if the slot has not loaded.
    void ShowAdMobRectangleBannerBottomLeft();
    /// Shows the full-width adaptive top banner, creating and loading it if the slot has not loaded.
    void ShowAdmobAdpativeBannerTop();
    /// Shows the 500 dp adaptive top banner, creating and loading it if the slot has not loaded.
    void ShowAdmobAdpativeBannerTopCustomWidth();
    /// Shows the smart top banner, creating and loading it if the slot has not loaded.
    void ShowAdmobSmartBannerTop();
    /// Hides the bottom-left rectangle; it stays loaded for the next show.
    void HideAdmobBottomLeftBanner();
    /// Hides the top-left banner; it stays loaded for the next show.
    void HideAdmobTopLeftBanner();
    /// Hides the top-right banner; it stays loaded for the next show.
    void HideAdmobTopRightBanner();
    /// Hides the full-width adaptive, custom-width adaptive and smart top banners.
    void HideAdmobTopBanner();
    /// Hides all six slots.
    void HideAllAdmobBanners();

    /// Loads an interstitial unless one is loading or loaded and not yet shown.
    void LoadInterstitialAd();
    /// Unless stopShowingAds, starts the interstitial show sequence.
    void ShowAdmobInterstitialAd();

    /// Destroys the app-open ad and loads a new one.
    void LoadAppOpenAd();
    /// Shows the app-open ad if ready, else reloads it.
    void showAdmobAppOpenAd();

    /// Destroys the rewarded ad and loads a new one (when wantToShowVideoAd).
    void LoadRewardedAd();
    /// If wantToShowVideoAd, starts the rewarded show sequence. The caller grants its own reward.
    void ShowRewardedVideoAd();
    /// Loads the rewarded interstitial (when wantToShowRewardedInterstitialAd).
    void LoadRewardedInterstitialAd();
    /// Starts the rewarded-interstitial show sequence.
    void ShowRewardedInterstitialAd();
    /// Shows whichever rewarded format is ready, the rewarded ad first.
    void Show_RewardedVideoAd_RewardedIntersitialAd();

    /// The admobBannerIds list as the scene set it (CheckForAdIds may fill its first entry).
    const std::vector<std::string>& BannerIds() const { return admobBannerIds; }

private:
    friend struct AdmobAdManagerRegistration;

    // Start-up
    void OnInitializationComp();
    void CheckForAdIds();
    ads::AdRequest CreateAdRequest() const;

    // Banners
    void ShowSlot(int index);  // an index into the slot table
    void HideSlot(int index);
    std::shared_ptr<ads::BannerView> ShowAdmobBanner(std::shared_ptr<ads::BannerView> view,
                                                         ads::AdSize size, ads::AdPosition position);
    std::string NextBannerAdUnitId();
    void ListenToAdEvents(const std::shared_ptr<ads::BannerView>& _view);
    void ChangeBannerBools(const std::shared_ptr<ads::BannerView>& _view, bool state);

    // Interstitial
    void OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                              const std::optional<ads::LoadAdError>& error);
    void RegisterReloadHandler(const std::shared_ptr<ads::InterstitialAd>& ad);
    Sequence showInstersitialAd();

    // App-open
    void OnAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::LoadAdError>& error);
    void RegisterEventHandlers(const std::shared_ptr<ads::AppOpenAd>& ad);
    /// Called by name 0.15 s (game time) after the app returns.
    void DelayInAppOpen();

    // Rewarded
    void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const std::optional<ads::LoadAdError>& error);
    void RegisterVideoAdEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad);
    Sequence showVideoAd();
    void OnRewardedEarned(const ads::Reward& reward);

    // Rewarded interstitial
    void OnRewardedInterstitialLoaded(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                      const std::optional<ads::LoadAdError>& error);
    void RegisterEventHandlers(const std::shared_ptr<ads::RewardedInterstitialAd>& ad);
    Sequence rewardedIntersitial();
    void OnRewardedInterstitialEarned(const ads::Reward& reward);
    void gotReward();

    // Shared by the full-screen formats
    void RestoreTimeScale();
    /// True (and logged) when another full-screen show is waiting or on screen.
    bool IgnoredWhileShowing(const char* format);
    void BeginFullScreenShow();
    void ShowingOnScreen(const std::shared_ptr<ads::FullScreenAd>& ad);
    void EndFullScreenShow();
    /// Destroys the ad in `field` and empties the field; an ad on screen is only let go,
    /// so its end events still set the game going again.
    template <class Ad>
    void DiscardAd(std::shared_ptr<Ad>& field);
    std::weak_ptr<AdmobAdManager> Self();

    bool showSequenceRunning_ = false;                  // a show sequence has started and not shown yet
    std::weak_ptr<ads::FullScreenAd> adOnScreen_;   // the ad our latest show put up, until it ends
};

}  // namespace groundworks
