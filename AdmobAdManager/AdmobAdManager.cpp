/*
 * Runs banner, interstitial, app-open, rewarded and rewarded-interstitial ads for one long-lived
 * manager object. Banner calls go through a slot table that pairs each view with its loaded flag.
 * Full-screen ads follow a cycle: load, store the ad and attach handlers, show it, then clean up
 * or load again. SDK callbacks hold weak handles and reach the manager through Alive. The show
 * sequences share a saved time scale and a one-show-at-a-time guard, so BeginFullScreenShow has to
 * be matched by EndFullScreenShow and RestoreTimeScale on each way out.
 */
#include "AdmobAdManager/AdmobAdManager.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/sdk/SdkSystem.h"

namespace groundworks {

using ads::AdPosition;
using ads::AdSize;

Ref<AdmobAdManager> AdmobAdManager::instance;

GW_PROCESS_RESET(AdmobAdManagerInstance) { AdmobAdManager::instance = nullptr; }

namespace {

// The manager behind a weak handle, or null once it is gone: the SDK may answer after
// the manager's object was destroyed.
std::shared_ptr<AdmobAdManager> Alive(const std::weak_ptr<AdmobAdManager>& weak) {
    std::shared_ptr<AdmobAdManager> m = weak.lock();
    // The shared pointer handed back keeps the object in memory for the rest of the callback. The
    // IsDestroyed test is still needed, because an object can be destroyed for the game while
    // something still holds its memory.
    return m && !m->IsDestroyed() ? m : nullptr;
}

// An SDK callback that forwards to a manager operation while the manager exists.
template <class Fn>
auto Forward(std::weak_ptr<AdmobAdManager> self, Fn fn) {
    // The callback stores a weak handle, so a pending SDK request does not prolong the manager's
    // life. If the manager is gone when the answer comes, the arguments are dropped without a log
    // line.
    return [self = std::move(self), fn](auto&&... args) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) ((*m).*fn)(std::forward<decltype(args)>(args)...);
    };
}

// "{0}", "{1}"... in `pattern` replaced by the values in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> values) {
    // With "paid {0} {1}." and the values "5000" and "USD" the result is "paid 5000 USD.". The
    // first occurrence of each mark is replaced; a value whose mark is absent from the pattern is
    // skipped, but still uses up its number.
    std::string out(pattern);
    int index = 0;
    for (const std::string& value : values) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        if (const size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    }
    return out;
}

// A number's default text form: the shortest decimal that reads back the same.
std::string NumberText(double value) {
    // The shortest form of a double fits well within 32 characters. An amount of 10 becomes "10"
    // and 0.5 becomes "0.5", where std::to_string would give "10.000000" and "0.500000".
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// Gives an empty string when there is no error object, because the load handlers also treat a null
// ad without an error as a failure and still log it.
template <class Error>
std::string TextOf(const std::optional<Error>& error) {
    return error ? error->ToString() : std::string();
}

// An identifier field left empty, or every field when test ads are asked for, takes the
// format's test unit and keeps it from then on.
void UseTestUnitIfUnset(std::string& field, bool showTestAds, const char* testUnit) {
    if (showTestAds || field.empty()) field = testUnit;
}

}  // namespace

// ---- The banner slots ---------------------------------------------------------------

namespace {

// One row of the banner table. It stores pointers to members rather than the members themselves,
// so the table holds no state and ShowSlot, HideSlot and ChangeBannerBools apply a row to their
// own manager with this->*.
struct BannerSlot {
    std::shared_ptr<ads::BannerView> AdmobAdManager::*view;
    bool AdmobAdManager::*loaded;
    AdSize (*size)();  // asked anew at every creation: adaptive sizes follow the orientation
    AdPosition position;
};

// These values index kSlots directly, with no bounds check, so their order has to match the order
// of the rows below. Swapping two rows alone would make a show call act on another banner.
enum SlotIndex { kTopLeft, kTopRight, kRectangleBottomLeft, kFullAdaptiveTop, kCustomWidthAdaptiveTop, kSmartTop };

// Each size is a function and not a value, so building this table asks the SDK for nothing; the
// adaptive width is worked out when ShowSlot creates a view.
const std::array<BannerSlot, 6> kSlots = {{
    {&AdmobAdManager::bannerViewTopLeft, &AdmobAdManager::bannerViewTopLeftLoaded,
     [] { return AdSize::Banner; }, AdPosition::TopLeft},
    {&AdmobAdManager::bannerViewTopRight, &AdmobAdManager::bannerViewTopRightLoaded,
     [] { return AdSize::Banner; }, AdPosition::TopRight},
    {&AdmobAdManager::bannerViewRectangleBottomLeft, &AdmobAdManager::bannerViewRectangleBottomLeftLoaded,
     [] { return AdSize::MediumRectangle; }, AdPosition::BottomLeft},
    {&AdmobAdManager::bannerViewFullAdaptiveTop, &AdmobAdManager::bannerViewFullAdaptiveTopLoaded,
     [] { return AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth); }, AdPosition::Top},
    {&AdmobAdManager::bannerViewCustomWidthAdaptiveTop, &AdmobAdManager::bannerViewCustomWidthAdaptiveTopLoaded,
     [] { return AdSize::CurrentOrientationAnchoredAdaptive(500); }, AdPosition::Top},
    {&AdmobAdManager::bannerViewSmartTop, &AdmobAdManager::bannerViewSmartTopLoaded,
     [] { return AdSize::SmartBanner; }, AdPosition::Top},
}};

}  // namespace

// ---- Start-up -----------------------------------------------------------------------

void AdmobAdManager::Awake() {
    AdmobAdManager* current = instance.TryGet();
    // A reference to a destroyed manager counts as empty, so the next manager to wake takes its
    // place; a living one keeps the role.
    if (!current || current->IsDestroyed()) instance = SelfRef<AdmobAdManager>();
    DontDestroyOnLoad(gameObject());
    world().System<SdkSystem>();  // the SDK answers only through the frame's event step
    InitAds();
}

void AdmobAdManager::InitAds() {
    // The reported status is not inspected: preloading starts as soon as the SDK answers, and a
    // format that cannot load reports that through its own load callback.
    ads::Network::Instance().Initialize([self = Self()](const ads::InitializationStatus&) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            Log::Info("startInit");
            m->OnInitializationComp();
        }
    });
}

// Each loader applies its own switches, so a format that is turned off simply returns. Banners are
// not preloaded; ShowSlot creates them on first use.
void AdmobAdManager::OnInitializationComp() {
    CheckForAdIds();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
}

void AdmobAdManager::CheckForAdIds() {
    // Only the first entry is filled in. Later empty entries stay as they are and are replaced by
    // the test unit at the moment NextBannerAdUnitId picks them. The list is tested first because
    // front() on an empty vector is undefined.
    if (!admobBannerIds.empty() && admobBannerIds.front().empty()) admobBannerIds.front() = kBannerTestAdUnitId;
}

ads::AdRequest AdmobAdManager::CreateAdRequest() const { return ads::AdRequest{}; }

std::weak_ptr<AdmobAdManager> AdmobAdManager::Self() {
    // shared_from_this needs an object already owned by a shared pointer, so this cannot be used
    // from a constructor. It returns the base type, hence the cast.
    return std::static_pointer_cast<AdmobAdManager>(shared_from_this());
}

// ---- Banners ------------------------------------------------------------------------

void AdmobAdManager::ShowAdMobBannerTopLeft() { ShowSlot(kTopLeft); }
void AdmobAdManager::ShowAdMobBannerTopRight() { ShowSlot(kTopRight); }
void AdmobAdManager::ShowAdMobRectangleBannerBottomLeft() { ShowSlot(kRectangleBottomLeft); }
void AdmobAdManager::ShowAdmobAdpativeBannerTop() { ShowSlot(kFullAdaptiveTop); }
void AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth() { ShowSlot(kCustomWidthAdaptiveTop); }
void AdmobAdManager::ShowAdmobSmartBannerTop() { ShowSlot(kSmartTop); }

void AdmobAdManager::HideAdmobBottomLeftBanner() { HideSlot(kRectangleBottomLeft); }
void AdmobAdManager::HideAdmobTopLeftBanner() { HideSlot(kTopLeft); }
void AdmobAdManager::HideAdmobTopRightBanner() { HideSlot(kTopRight); }

void AdmobAdManager::HideAdmobTopBanner() {
    for (SlotIndex i : {kFullAdaptiveTop, kCustomWidthAdaptiveTop, kSmartTop}) HideSlot(i);
}

void AdmobAdManager::HideAllAdmobBanners() {
    HideAdmobTopBanner();
    for (SlotIndex i : {kRectangleBottomLeft, kTopLeft, kTopRight}) HideSlot(i);
}

void AdmobAdManager::ShowSlot(int index) {
    const BannerSlot& slot = kSlots[index];
    std::shared_ptr<ads::BannerView>& view = this->*slot.view;
    // Until the SDK confirms a load, each show call replaces the view and takes the next
    // identifier. Two quick calls on a fresh slot with three configured units use entries 0 and 1,
    // and the first view is destroyed.
    if (!(this->*slot.loaded)) view = ShowAdmobBanner(view, slot.size(), slot.position);
    else if (view) view->Show();  // loaded and kept: no new request, the rotation stays put
}

void AdmobAdManager::HideSlot(int index) {
    const BannerSlot& slot = kSlots[index];
    // A slot that was never shown holds null and is skipped. The loaded flag is left alone, so a
    // loaded banner comes back through Show() without a new request.
    if (const std::shared_ptr<ads::BannerView>& view = this->*slot.view) view->Hide();
}

std::shared_ptr<ads::BannerView> AdmobAdManager::ShowAdmobBanner(std::shared_ptr<ads::BannerView> view,
                                                                  AdSize size, AdPosition position) {
    // The old view goes before the new one is created, so a slot does not have two banners at the
    // same position.
    if (view) view->Destroy();
    std::shared_ptr<ads::BannerView> created = ads::BannerView::Create(NextBannerAdUnitId(), size, position);
    created->LoadAd(CreateAdRequest());
    // Listening after LoadAd relies on the SDK answering later, in the frame's event step. The
    // slot field also receives the new view only after this method returns, and ChangeBannerBools
    // would not recognise the view before that.
    ListenToAdEvents(created);
    return created;
}

std::string AdmobAdManager::NextBannerAdUnitId() {
    if (ShowTestAds) return kBannerTestAdUnitId;
    const int count = static_cast<int>(admobBannerIds.size());
    // bannerInc is a public field, so its range is checked here before it is used as an index; an
    // out-of-range value yields the test unit.
    const bool inList = bannerInc >= 0 && bannerInc < count;
    std::string id = inList && !admobBannerIds[bannerInc].empty() ? admobBannerIds[bannerInc] : kBannerTestAdUnitId;
    // The position advances even when the entry was empty. With three entries it runs 0, 1, 2, 0;
    // with an empty list the count is 0, so it goes back to 0 each time and the test unit is used.
    if (++bannerInc >= count) bannerInc = 0;
    return id;
}

void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<ads::BannerView>& _view) {
    // Weak handles both ways: the view lives in a slot field, and the manager may go first.
    const std::weak_ptr<ads::BannerView> weakView = _view;
    // The view stores these handlers, so capturing it by shared pointer would make it own itself
    // and never be freed. Both handles are locked when the event arrives, and the event is dropped
    // if either object is gone.
    auto change = [self = Self(), weakView](bool state) {
        std::shared_ptr<AdmobAdManager> m = Alive(self);
        std::shared_ptr<ads::BannerView> view = weakView.lock();
        if (m && view) m->ChangeBannerBools(view, state);
    };
    _view->onBannerAdLoaded += [change] { change(true); };
    _view->onBannerAdLoadFailed += [change](const ads::LoadAdError&) { change(false); };
}

void AdmobAdManager::ChangeBannerBools(const std::shared_ptr<ads::BannerView>& _view, bool state) {
    // A view that no slot holds any more was replaced by a newer creation: its news is stale.
    for (const BannerSlot& slot : kSlots)
        if (this->*slot.view == _view) this->*slot.loaded = state;
}

// ---- Shared by the full-screen formats ----------------------------------------------

void AdmobAdManager::RestoreTimeScale() { Time::SetTimeScale(currentTimeScale); }

bool AdmobAdManager::IgnoredWhileShowing(const char* format) {
    // The guard covers two phases: the flag stands for a sequence that has not shown its ad yet,
    // the weak pointer for an ad on screen. If that ad object is freed without an end event, the
    // pointer expires and shows are allowed again.
    if (!showSequenceRunning_ && adOnScreen_.expired()) return false;
    Log::Info(std::string(format) + " ad request ignored: another full-screen ad is waiting or on screen.");
    return true;
}

void AdmobAdManager::BeginFullScreenShow() {
    showSequenceRunning_ = true;
    // The scale has to be saved before the caller freezes the game. Starting from 1, the saved
    // value is 1 and the end events return to 1; saved after the freeze it would be 0 and the game
    // would stay stopped.
    currentTimeScale = Time::timeScale();
}

// Hands the guard over from the flag to the ad. Callers do this before Show(), so an end event
// raised during Show() clears the guard and nothing sets it again afterwards.
void AdmobAdManager::ShowingOnScreen(const std::shared_ptr<ads::FullScreenAd>& ad) {
    showSequenceRunning_ = false;
    adOnScreen_ = ad;
}

// Clears both halves of the guard because it serves both exits: a sequence that found no ad to
// show, and the closed or failed event of an ad that was put up.
void AdmobAdManager::EndFullScreenShow() {
    showSequenceRunning_ = false;
    adOnScreen_.reset();
}

template <class Ad>
void AdmobAdManager::DiscardAd(std::shared_ptr<Ad>& field) {
    if (!field) return;
    // When nothing is on screen lock() gives null, which differs from the non-null field, so the
    // ad is destroyed.
    if (field != adOnScreen_.lock()) field->Destroy();
    field = nullptr;
}

// ---- Interstitial -------------------------------------------------------------------

void AdmobAdManager::LoadInterstitialAd() {
    // isLoadingIntersitialAd also stays true while a loaded ad waits to be shown, so a repeated
    // call does not throw that ad away. A failed load or the ad's opened, closed or failed event
    // clears it.
    if (stopShowingAds || isLoadingIntersitialAd) return;
    Log::Info("loading intersitial ad");
    isLoadingIntersitialAd = true;
    DiscardAd(_interstitialAd);
    UseTestUnitIfUnset(interstitialAdID, ShowTestAds, kInterstitialTestAdUnitId);
    ads::InterstitialAd::Load(interstitialAdID, ads::AdRequest{},
                              Forward(Self(), &AdmobAdManager::OnInterstitialLoaded));
}

void AdmobAdManager::OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                                          const std::optional<ads::LoadAdError>& error) {
    if (!ad || error) {
        Log::Info("interstitial ad failed to load an ad with error : " + TextOf(error));
        isLoadingIntersitialAd = false;  // the next show request loads again
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    _interstitialAd = ad;
    // Handlers belong to a single ad object, so each newly loaded ad needs its own set; without
    // them its closing would neither restore the time scale nor load a successor.
    RegisterReloadHandler(ad);
}

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<ads::InterstitialAd>& ad) {
    const std::weak_ptr<AdmobAdManager> self = Self();
    ad->onAdFullScreenContentOpened += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->isLoadingIntersitialAd = false;
            // A pause recorded before this event no longer counts as a departure, so a pending
            // DelayInAppOpen finds the flag false and puts no app-open ad over this one.
            m->wentToBackground = false;
            Log::Info("Intersitial ad opened");
        }
    };
    ad->onAdFullScreenContentClosed += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            // The guard is released before the reload further down. DiscardAd spares the ad that
            // adOnScreen_ refers to, so with the guard still set the finished ad would be let go
            // without Destroy(). The loading flag also has to be false by then, or
            // LoadInterstitialAd returns at once.
            m->EndFullScreenShow();
            m->isLoadingIntersitialAd = false;
            m->RestoreTimeScale();
            m->wentToBackground = false;
            m->LoadInterstitialAd();
            Log::Info("intersitial ad closed");
        }
    };
    ad->onAdFullScreenContentFailed += [self](const ads::AdError&) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->EndFullScreenShow();
            m->isLoadingIntersitialAd = false;
            m->RestoreTimeScale();
            m->wentToBackground = false;
            Log::Info("fail To load");
            m->LoadInterstitialAd();
            Log::Info("intersitial ad fail to load");
        }
    };
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (stopShowingAds || IgnoredWhileShowing("Interstitial")) return;
    StartSequence(showInstersitialAd());
}

Sequence AdmobAdManager::showInstersitialAd() {
    BeginFullScreenShow();
    if (showLoadingAdsPanel) {
        Time::SetTimeScale(0);
        // The wait has to use real time: at time scale 0 a wait in game time would never end.
        co_await WaitRealtime(kLoadingPanelSeconds);
    }
    // Readiness is tested after the wait, so an ad that finishes loading during those 2 seconds is
    // still shown.
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        ShowingOnScreen(_interstitialAd);
        _interstitialAd->Show();  // the time scale stays as it is until the ad ends
    } else {
        // No ad went up, so no end event will follow; the guard and the time scale have to be put
        // back here, or later shows would be ignored and the game would stay frozen.
        EndFullScreenShow();
        RestoreTimeScale();
        LoadInterstitialAd();
        wentToBackground = false;
    }
}

// ---- App-open -----------------------------------------------------------------------

void AdmobAdManager::LoadAppOpenAd() {
    if (stopShowingAds) return;
    DiscardAd(appOpenAd);
    UseTestUnitIfUnset(appOpenAdID, ShowTestAds, kAppOpenTestAdUnitId);
    ads::AppOpenAd::Load(appOpenAdID, ads::AdRequest{}, Forward(Self(), &AdmobAdManager::OnAppOpenLoaded));
}

void AdmobAdManager::OnAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::LoadAdError>& error) {
    if (!ad || error) return;  // silent: the next show request reloads it
    appOpenAd = ad;
    RegisterEventHandlers(ad);
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<ads::AppOpenAd>& ad) {
    // Only failure is handled. After an ordinary close the used ad stays in appOpenAd until the
    // next LoadAppOpenAd discards it.
    ad->onAdFullScreenContentFailed += [self = Self()](const ads::AdError& error) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->LoadAppOpenAd();
            Log::Info("App open ad failed to open full screen content with error : " + error.ToString());
        }
    };
}

void AdmobAdManager::OnApplicationPause(bool paused) {
    if (stopShowingAds || !showAppOpenAd) return;
    if (paused) {
        wentToBackground = true;
        return;
    }
    // A later return replaces the pending check rather than adding a second one.
    CancelInvoke("DelayInAppOpen");
    // The short delay lets a full-screen ad's own event clear wentToBackground first, so returning
    // from such an ad need not count as returning to the app. It is counted in game time, so it
    // does not run down while the time scale is 0.
    Invoke("DelayInAppOpen", kAppOpenCheckDelay);
}

void AdmobAdManager::DelayInAppOpen() {
    if (wentToBackground) showAdmobAppOpenAd();
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (stopShowingAds) return;
    if (appOpenAd && appOpenAd->CanShowAd()) {
        // Shown directly: no sequence, no loading-panel wait and no change to the time scale. When
        // the ad is not ready, the call only starts a load and shows nothing itself.
        appOpenAd->Show();
        return;
    }
    LoadAppOpenAd();
    Log::Info("App open ad is not ready yet.");
}

// ---- Rewarded -----------------------------------------------------------------------

void AdmobAdManager::LoadRewardedAd() {
    if (stopShowingAds || !wantToShowVideoAd) return;
    UseTestUnitIfUnset(rewardedVideoID, ShowTestAds, kRewardedTestAdUnitId);
    // There is no loading flag for this format, so each call drops the ad held and sends a new
    // request. The calls made here come from start-up and from the closed and failed handlers.
    DiscardAd(_rewardedAd);
    Log::Info("Loading the rewarded ad.");
    ads::RewardedAd::Load(rewardedVideoID, ads::AdRequest{}, Forward(Self(), &AdmobAdManager::OnRewardedLoaded));
}

void AdmobAdManager::OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const std::optional<ads::LoadAdError>& error) {
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + TextOf(error));
        return;
    }
    Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedAd = ad;
    RegisterVideoAdEventHandlers(ad);
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad) {
    const std::weak_ptr<AdmobAdManager> self = Self();
    // The handlers that only log capture no manager, so they still write their line after it is
    // gone; closed and failed change its state and go through Alive.
    ad->onAdPaid += [](const ads::AdValue& value) {
        Log::Info(Fill("Rewarded ad paid {0} {1}.", {std::to_string(value.value), value.currencyCode}));
    };
    ad->onAdImpressionRecorded += [] { Log::Info("Rewarded ad recorded an impression."); };
    ad->onAdClicked += [] { Log::Info("Rewarded ad was clicked."); };
    ad->onAdFullScreenContentOpened += [] { Log::Info("Rewarded ad full screen content opened."); };
    ad->onAdFullScreenContentClosed += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            // Same order as for the interstitial: the guard is released first, so that
            // LoadRewardedAd destroys the used ad and does not merely let it go.
            m->EndFullScreenShow();
            m->RestoreTimeScale();
            m->wentToBackground = false;
            Log::Info("Rewarded ad full screen content closed.");
            m->LoadRewardedAd();
        }
    };
    ad->onAdFullScreenContentFailed += [self](const ads::AdError& error) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->EndFullScreenShow();
            m->RestoreTimeScale();
            m->wentToBackground = false;
            Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
            m->LoadRewardedAd();
        }
    };
}

void AdmobAdManager::ShowRewardedVideoAd() {
    // The guard is tested last, so a format that is switched off returns without logging an
    // ignored request.
    if (stopShowingAds || !wantToShowVideoAd || IgnoredWhileShowing("Rewarded")) return;
    StartSequence(showVideoAd());
}

Sequence AdmobAdManager::showVideoAd() {
    BeginFullScreenShow();
    if (showLoadingAdsPanel) {
        Time::SetTimeScale(0);
        co_await WaitRealtime(kLoadingPanelSeconds);
    }
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        ShowingOnScreen(_rewardedAd);
        // The reward and the end of the ad arrive separately. A player who closes early earns
        // nothing, so cleaning up is left to the closed and failed handlers and not to the reward
        // callback.
        _rewardedAd->Show(Forward(Self(), &AdmobAdManager::OnRewardedEarned));
    } else {
        EndFullScreenShow();
        RestoreTimeScale();
        wentToBackground = false;
    }
}

void AdmobAdManager::OnRewardedEarned(const ads::Reward& reward) {
    gotReward();
    // The ad may still be on screen, so the guard is not released here. The closed handler
    // restores the scale again with the same value, since the guard keeps another sequence from
    // saving a new one in between.
    RestoreTimeScale();
    Log::Info(Fill("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", {reward.type, NumberText(reward.amount)}));
}

// ---- Rewarded interstitial ----------------------------------------------------------

void AdmobAdManager::LoadRewardedInterstitialAd() {
    if (!wantToShowRewardedInterstitialAd) return;
    UseTestUnitIfUnset(RewardeInterstitialAdID, ShowTestAds, kRewardedInterstitialTestAdUnitId);
    if (isLoadingRewardedINtersitialAd) return;
    // The flag alone is not enough: an ad that loaded but can no longer be shown falls through, is
    // discarded and is requested again.
    if (isLoadedRewardedIntersitialAd && _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) return;
    isLoadedRewardedIntersitialAd = false;
    DiscardAd(_rewardedInterstitialAd);
    isLoadingRewardedINtersitialAd = true;
    Log::Info("Loading the rewarded interstitial ad.");
    const ads::AdRequest request = ads::AdRequest::Builder().AddKeyword(kRewardedInterstitialKeyword).Build();
    ads::RewardedInterstitialAd::Load(RewardeInterstitialAdID, request,
                                      Forward(Self(), &AdmobAdManager::OnRewardedInterstitialLoaded));
}

void AdmobAdManager::OnRewardedInterstitialLoaded(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                                  const std::optional<ads::LoadAdError>& error) {
    if (!ad || error) {
        Log::Error("rewarded interstitial ad failed to load an ad with error : " + TextOf(error));
        isLoadingRewardedINtersitialAd = false;
        isLoadedRewardedIntersitialAd = false;
        return;
    }
    Log::Info("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedInterstitialAd = ad;
    // The two flags change together: loading ends and loaded begins. That stops
    // LoadRewardedInterstitialAd from replacing this ad while it can still be shown.
    isLoadingRewardedINtersitialAd = false;
    isLoadedRewardedIntersitialAd = true;
    RegisterEventHandlers(ad);
}

// This overload is chosen by the ad's type; the app-open ad has its own. Here the events also
// maintain the loading and loaded flags.
void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<ads::RewardedInterstitialAd>& ad) {
    const std::weak_ptr<AdmobAdManager> self = Self();
    ad->onAdPaid += [self](const ads::AdValue& value) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) m->wentToBackground = false;
        Log::Info(Fill("Rewarded interstitial ad paid {0} {1}.", {std::to_string(value.value), value.currencyCode}));
    };
    ad->onAdImpressionRecorded += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->RestoreTimeScale();
            m->wentToBackground = false;
        }
        Log::Info("Rewarded interstitial ad recorded an impression.");
    };
    ad->onAdClicked += [] { Log::Info("Rewarded interstitial ad was clicked."); };
    ad->onAdFullScreenContentOpened += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) m->wentToBackground = false;
        Log::Info("Rewarded interstitial ad full screen content opened.");
    };
    ad->onAdFullScreenContentClosed += [self] {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->EndFullScreenShow();
            m->RestoreTimeScale();
            m->wentToBackground = false;
            Log::Info("Rewarded interstitial ad full screen content closed.");
            // Closing does not request a successor; it only clears the flag so that the next
            // LoadRewardedInterstitialAd goes ahead. A show request that finds no usable ad
            // schedules that load.
            m->isLoadedRewardedIntersitialAd = false;
        }
    };
    ad->onAdFullScreenContentFailed += [self](const ads::AdError& error) {
        if (std::shared_ptr<AdmobAdManager> m = Alive(self)) {
            m->EndFullScreenShow();
            m->RestoreTimeScale();
            m->wentToBackground = false;
            m->isLoadingRewardedINtersitialAd = false;
            Log::Error("Rewarded interstitial ad failed to open full screen content with error : " + error.ToString());
        }
    };
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (stopShowingAds || IgnoredWhileShowing("Rewarded interstitial")) return;
    StartSequence(rewardedIntersitial());
}

Sequence AdmobAdManager::rewardedIntersitial() {
    BeginFullScreenShow();
    if (showLoadingAdsPanel) {
        Time::SetTimeScale(0);
        co_await WaitRealtime(kLoadingPanelSeconds);
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
        ShowingOnScreen(_rewardedInterstitialAd);
        _rewardedInterstitialAd->Show(Forward(Self(), &AdmobAdManager::OnRewardedInterstitialEarned));
    } else {
        EndFullScreenShow();
        RestoreTimeScale();
        wentToBackground = false;
        // The load is delayed by 1 second of game time, so it runs only once the clock moves
        // again, which is why the time scale has to be restored on this path.
        Invoke("LoadRewardedInterstitialAd", kRewardedInterstitialRetryDelay);
    }
}

void AdmobAdManager::OnRewardedInterstitialEarned(const ads::Reward& reward) {
    Log::Info(Fill("Rewarded interstitial ad rewarded the user. Type: {0}, amount: {1}.",
                   {reward.type, NumberText(reward.amount)}));
    isLoadedRewardedIntersitialAd = false;
    gotReward();
    RestoreTimeScale();
}

void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    // Once the rewarded ad is ready the choice is final: if ShowRewardedVideoAd then refuses
    // because of its own switches, the rewarded interstitial is not tried. With neither ready,
    // nothing is shown and no load starts.
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        ShowRewardedVideoAd();
        return;
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) ShowRewardedInterstitialAd();
}

// The reward itself is the caller's to grant (the main menu does so at once).
void AdmobAdManager::gotReward() { Log::Info("Rewarding User"); }

// ---- Registration -------------------------------------------------------------------

struct AdmobAdManagerRegistration {
    // A friend of the manager, so it can name private members such as admobBannerIds and
    // DelayInAppOpen. Both names passed to Invoke above are registered here, so renaming one means
    // changing the string in both places.
    static void Fill(TypeBuilder<AdmobAdManager>& type) {
        using M = AdmobAdManager;
        type.Field("ShowTestAds", &M::ShowTestAds)
            .Field("showLoadingAdsPanel", &M::showLoadingAdsPanel)
            .Field("stopShowingAds", &M::stopShowingAds)
            .Field("interstitialAdID", &M::interstitialAdID)
            .Field("RewardeInterstitialAdID", &M::RewardeInterstitialAdID)
            .Field("wantToShowRewardedInterstitialAd", &M::wantToShowRewardedInterstitialAd)
            .Field("rewardedVideoID", &M::rewardedVideoID)
            .Field("wantToShowVideoAd", &M::wantToShowVideoAd)
            .Field("appOpenAdID", &M::appOpenAdID)
            .Field("showAppOpenAd", &M::showAppOpenAd)
            .Field("admobBannerIds", &M::admobBannerIds)
            .Op("InitAds", &M::InitAds)
            .Op("ShowAdMobBannerTopLeft", &M::ShowAdMobBannerTopLeft)
            .Op("ShowAdMobBannerTopRight", &M::ShowAdMobBannerTopRight)
            .Op("ShowAdMobRectangleBannerBottomLeft", &M::ShowAdMobRectangleBannerBottomLeft)
            .Op("ShowAdmobAdpativeBannerTop", &M::ShowAdmobAdpativeBannerTop)
            .Op("ShowAdmobAdpativeBannerTopCustomWidth", &M::ShowAdmobAdpativeBannerTopCustomWidth)
            .Op("ShowAdmobSmartBannerTop", &M::ShowAdmobSmartBannerTop)
            .Op("HideAdmobBottomLeftBanner", &M::HideAdmobBottomLeftBanner)
            .Op("HideAdmobTopLeftBanner", &M::HideAdmobTopLeftBanner)
            .Op("HideAdmobTopRightBanner", &M::HideAdmobTopRightBanner)
            .Op("HideAdmobTopBanner", &M::HideAdmobTopBanner)
            .Op("HideAllAdmobBanners", &M::HideAllAdmobBanners)
            .Op("LoadInterstitialAd", &M::LoadInterstitialAd)
            .Op("ShowAdmobInterstitialAd", &M::ShowAdmobInterstitialAd)
            .Op("LoadAppOpenAd", &M::LoadAppOpenAd)
            .Op("showAdmobAppOpenAd", &M::showAdmobAppOpenAd)
            .Op("DelayInAppOpen", &M::DelayInAppOpen)
            .Op("LoadRewardedAd", &M::LoadRewardedAd)
            .Op("ShowRewardedVideoAd", &M::ShowRewardedVideoAd)
            .Op("LoadRewardedInterstitialAd", &M::LoadRewardedInterstitialAd)
            .Op("ShowRewardedInterstitialAd", &M::ShowRewardedInterstitialAd)
            .Op("Show_RewardedVideoAd_RewardedIntersitialAd", &M::Show_RewardedVideoAd_RewardedIntersitialAd);
    }
};

GW_REGISTER(AdmobAdManager) { AdmobAdManagerRegistration::Fill(type); }

}  // namespace groundworks
