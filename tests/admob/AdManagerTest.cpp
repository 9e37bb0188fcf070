// The ad manager's start-up: the process-wide instance, staying alive across scene loads,
// SDK initialisation and preloading, test-unit fallbacks, and what stopShowingAds stops.
#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

using ads::AdFormat;

class AdManagerTest : public AdmobFixture {};

// Each MakeManager call ends its own wake batch, so the first manager is awake before the second
// is created. That order decides which of them becomes the instance.
TEST_F(AdManagerTest, FirstManagerIsTheInstanceASecondStillLivesOnAndPreloadsItsOwn) {
    AdmobAdManager& first = MakeManager();
    AdmobAdManager& second = MakeManager();
    EXPECT_EQ(AdmobAdManager::instance.TryGet(), &first);

    world.DestroySceneObjects();  // a scene load
    EXPECT_FALSE(first.IsDestroyed());
    EXPECT_FALSE(second.IsDestroyed());

    Preload();
    // One line per manager: the second runs the start-up itself instead of relying on the
    // instance.
    EXPECT_EQ(Log::CountContaining("startInit"), 2);
    EXPECT_EQ(Requested(AdFormat::Interstitial).size(), 2u);
    // Both must be set before they are compared, because a single missing ad would also make the
    // two pointers differ.
    EXPECT_TRUE(first._interstitialAd && second._interstitialAd);
    EXPECT_NE(first._interstitialAd, second._interstitialAd);
    EXPECT_EQ(AdmobAdManager::instance.TryGet(), &first);
}

TEST_F(AdManagerTest, AManagerWakingAfterTheInstanceWasDestroyedTakesItsPlace) {
    AdmobAdManager& first = MakeManager();
    // Destroyed at once, so that the instance is already gone when the next manager wakes.
    world.DestroyImmediate(first.gameObject());
    AdmobAdManager& second = MakeManager();
    EXPECT_EQ(AdmobAdManager::instance.TryGet(), &second);
}

TEST_F(AdManagerTest, PreloadsFullScreenFormatsInOrderOnlyOnceTheSdkReportsReady) {
    MakeManager([](AdmobAdManager& m) {
        // These flags turn on the rewarded and rewarded interstitial loads. Interstitial and app
        // open ads need no flag here, which is why four formats are expected below.
        m.wantToShowVideoAd = true;
        m.wantToShowRewardedInterstitialAd = true;
    });
    // Half of the 0.2 s that initialisation takes, so a request made too early would already be in
    // the log.
    Seconds(0.1);
    EXPECT_TRUE(net.RequestLog().empty()) << "nothing loads before initialisation completes";
    Preload();
    // The request log runs from oldest to newest, so comparing the whole vector checks the order,
    // the absence of repeats and the absence of a banner together.
    EXPECT_EQ(RequestedFormats(), (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::AppOpen,
                                                         AdFormat::RewardedInterstitial, AdFormat::Rewarded}))
        << "no banner is loaded at start-up";
    EXPECT_EQ(Lines().front(), "startInit");
}

// One row of the fallback table. `field` is the registered name used to reach the member through
// the type registry, so it has to match the registration letter for letter, unusual spelling
// included.
struct FallbackCase {
    const char* name;
    AdFormat format;
    const char* field;
    const char* configured;
    bool showTestAds;
    const char* expected;  // the unit requested and left in the field
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

class FallbackTest : public AdmobFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, LoadUsesAndKeepsTheTestUnitWhenUnsetOrAskedFor) {
    const FallbackCase& c = GetParam();
    MakeManager([&](AdmobAdManager& m) {
        // Both optional formats are enabled in each case, so the same set-up serves whichever
        // format the row is about.
        m.wantToShowVideoAd = true;
        m.wantToShowRewardedInterstitialAd = true;
        m.ShowTestAds = c.showTestAds;
        SetField(m, c.field, std::string(c.configured));
    });
    Preload();
    // A list of exactly one entry: a second request for the format would fail the test even with
    // the right unit.
    EXPECT_EQ(Requested(c.format), std::vector<std::string>{c.expected});
    // The manager made above is the only one, so the instance is the object whose field was set.
    EXPECT_EQ(GetField(*AdmobAdManager::instance, c.field).As<std::string>(), c.expected);
}

// Three rows per format: an empty field gives the test unit, an own unit is kept, and an own unit
// with ShowTestAds on is replaced. The last argument builds the test names, which must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Formats, FallbackTest,
    ::testing::Values(
        FallbackCase{"InterstitialEmpty", AdFormat::Interstitial, "interstitialAdID", "", false,
                     AdmobAdManager::kInterstitialTestAdUnitId},
        FallbackCase{"InterstitialOwn", AdFormat::Interstitial, "interstitialAdID", kOwnUnit, false, kOwnUnit},
        FallbackCase{"InterstitialTestAds", AdFormat::Interstitial, "interstitialAdID", kOwnUnit, true,
                     AdmobAdManager::kInterstitialTestAdUnitId},
        FallbackCase{"AppOpenEmpty", AdFormat::AppOpen, "appOpenAdID", "", false, AdmobAdManager::kAppOpenTestAdUnitId},
        FallbackCase{"AppOpenOwn", AdFormat::AppOpen, "appOpenAdID", kOwnUnit, false, kOwnUnit},
        FallbackCase{"AppOpenTestAds", AdFormat::AppOpen, "appOpenAdID", kOwnUnit, true,
                     AdmobAdManager::kAppOpenTestAdUnitId},
        FallbackCase{"RewardedEmpty", AdFormat::Rewarded, "rewardedVideoID", "", false,
                     AdmobAdManager::kRewardedTestAdUnitId},
        FallbackCase{"RewardedOwn", AdFormat::Rewarded, "rewardedVideoID", kOwnUnit, false, kOwnUnit},
        FallbackCase{"RewardedTestAds", AdFormat::Rewarded, "rewardedVideoID", kOwnUnit, true,
                     AdmobAdManager::kRewardedTestAdUnitId},
        FallbackCase{"RewardedInterstitialEmpty", AdFormat::RewardedInterstitial, "RewardeInterstitialAdID", "",
                     false, AdmobAdManager::kRewardedInterstitialTestAdUnitId},
        FallbackCase{"RewardedInterstitialOwn", AdFormat::RewardedInterstitial, "RewardeInterstitialAdID", kOwnUnit,
                     false, kOwnUnit},
        FallbackCase{"RewardedInterstitialTestAds", AdFormat::RewardedInterstitial, "RewardeInterstitialAdID",
                     kOwnUnit, true, AdmobAdManager::kRewardedInterstitialTestAdUnitId}),
    [](const auto& info) { return std::string(info.param.name); });

struct BannerIdsCase {
    std::vector<std::string> scene;
    std::vector<std::string> afterInit;
};

class CheckForAdIdsTest : public AdmobFixture, public ::testing::WithParamInterface<BannerIdsCase> {};

// Compares the list before and after initialisation. The first check runs before any simulated
// time has passed, so it shows that waking alone leaves the scene's values untouched.
TEST_P(CheckForAdIdsTest, OnlyAnEmptyFirstEntryTakesTheBannerTestUnit) {
    AdmobAdManager& m = MakeManager([&](AdmobAdManager& m) { SetBannerIds(m, GetParam().scene); });
    EXPECT_EQ(m.BannerIds(), GetParam().scene) << "not before initialisation completes";
    Preload();
    EXPECT_EQ(m.BannerIds(), GetParam().afterInit);
}

// An empty list stays empty, with no entry added to it. With two empty entries the first alone is
// filled, and an empty second entry after an own unit is left as it is; the banner rotation deals
// with such gaps when it reaches them.
INSTANTIATE_TEST_SUITE_P(
    Lists, CheckForAdIdsTest,
    ::testing::Values(BannerIdsCase{{}, {}},
                      BannerIdsCase{{""}, {AdmobAdManager::kBannerTestAdUnitId}},
                      BannerIdsCase{{"", ""}, {AdmobAdManager::kBannerTestAdUnitId, ""}},
                      BannerIdsCase{{kOwnUnit, ""}, {kOwnUnit, ""}}));

// Turns on each option that could bring up an ad, so that stopShowingAds is what keeps the screen
// empty in the steps that follow.
TEST_F(AdManagerTest, StopShowingAdsStopsFullScreenAdsButNotTheRewardedInterstitialLoadOrBanners) {
    AdmobAdManager& m = MakeManager([](AdmobAdManager& m) {
        m.stopShowingAds = true;
        m.showLoadingAdsPanel = true;
        m.showAppOpenAd = true;
        m.wantToShowVideoAd = true;
        m.wantToShowRewardedInterstitialAd = true;
    });
    Preload();
    EXPECT_EQ(RequestedFormats(), std::vector<AdFormat>{AdFormat::RewardedInterstitial});
    // The rewarded interstitial has to be ready to show. Otherwise its show operation below could
    // do nothing merely for want of an ad, and the test would prove little.
    ASSERT_TRUE(m._rewardedInterstitialAd && m._rewardedInterstitialAd->CanShowAd());

    // A value that is neither paused (0) nor normal (1), so an operation that stops time or sets
    // it back to normal is noticed.
    Time::SetTimeScale(0.5f);
    for (const char* op : {"LoadInterstitialAd", "LoadAppOpenAd", "LoadRewardedAd", "ShowAdmobInterstitialAd",
                           "ShowRewardedVideoAd", "ShowRewardedInterstitialAd", "showAdmobAppOpenAd",
                           "Show_RewardedVideoAd_RewardedIntersitialAd"}) {
        Call(m, op);
        EXPECT_EQ(Time::timeScale(), 0.5f) << op;
    }
    // Leaves the app and comes back, then waits three seconds so that a delayed load or show has
    // time to appear.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    Seconds(3);
    EXPECT_FALSE(OnScreen());
    EXPECT_FALSE(m.wentToBackground) << "background notifications are ignored";
    // The same single request as before the calls: none of the load operations reached the
    // network.
    EXPECT_EQ(RequestedFormats(), std::vector<AdFormat>{AdFormat::RewardedInterstitial});

    Call(m, "ShowAdMobRectangleBannerBottomLeft");
    Seconds(1);
    EXPECT_TRUE(m.bannerViewRectangleBottomLeftLoaded) << "banners ignore stopShowingAds";
}

}  // namespace
}  // namespace gw::test
