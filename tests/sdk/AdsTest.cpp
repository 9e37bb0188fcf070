// The simulated ad network's full-screen formats: load timing, reproducible fills, the show
// cycle as a phone runs it (background, events, back, closed), rewards and show failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace gw::ads {
namespace {

constexpr const char* kInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewardedId = "ca-app-pub-3940256099942544/5224354917";

// Tests drive the clock by hand. Tick takes an absolute network time, not a step, and callbacks
// are expected only from inside Tick, so each entry in the timeline carries the time of the Tick
// that delivered it.
class AdsTest : public ::testing::Test {
  protected:
    // One instance serves the whole process, which is why SetUp and TearDown both reset it.
    Network& net = Network::Instance();
    std::vector<std::string> timeline;  // "<network time> <what>", in delivery order

    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearCapture();
        net.Reset();
        // Set explicitly, since some tests switch it on the shared instance.
        net.SetAutoClose(true);
        net.onApplicationPause = [this](bool paused) { Mark(paused ? "pause" : "resume"); };
    }
    void TearDown() override {
        // The hook captures this fixture and Reset leaves it in place, so it has to be cleared by
        // hand before the fixture goes away.
        net.onApplicationPause = nullptr;
        net.Reset();
    }

    // The stream prints times in their short form, 1 and not 1.000000, and the expected strings
    // rely on that.
    void Mark(const std::string& what) {
        std::ostringstream line;
        line << net.Now() << ' ' << what;
        timeline.push_back(line.str());
    }

    // Hooks every full-screen event to the timeline, so a test can compare the complete sequence
    // and notice an extra event as well as a missing one. The handlers hold this fixture.
    void Listen(FullScreenAd& ad) {
        ad.onAdFullScreenContentOpened += [this] { Mark("opened"); };
        ad.onAdImpressionRecorded += [this] { Mark("impression"); };
        ad.onAdPaid += [this](const AdValue& v) {
            Mark("paid " + std::to_string(v.value) + " " + v.currencyCode);
        };
        ad.onAdClicked += [this] { Mark("clicked"); };
        ad.onAdFullScreenContentClosed += [this] { Mark("closed"); };
        ad.onAdFullScreenContentFailed +=
            [this](const AdError& e) { Mark("failed " + std::to_string(e.code)); };
    }

    // Loads one ad of format T and ticks until its callback; the ad is listened to.
    template <class T>
    std::shared_ptr<T> Loaded(const std::string& id) {
        std::shared_ptr<T> loaded;
        T::Load(id, AdRequest{},
                [&](std::shared_ptr<T> ad, std::optional<LoadAdError>) { loaded = ad; });
        // The callback refers to a local, so it must run within this Tick. The interstitial
        // latency is used for every T, so a test that sets a longer one for another format cannot
        // use this helper. Each call moves the clock on, from 0 to 0.5 with the default settings.
        net.Tick(net.Now() + net.Settings().For(AdFormat::Interstitial).loadLatency);
        if (loaded) Listen(*loaded);
        return loaded;
    }
};

// The load is due at 0.5: at 0.49 nothing has come, and exactly at 0.5 it has, so the limit is
// inclusive.
TEST_F(AdsTest, LoadAnswersOnlyFromTickOnceTheLatencyHasPassed) {
    int calls = 0;
    std::shared_ptr<InterstitialAd> got;
    InterstitialAd::Load(kInterstitialId, AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> e) {
                             ++calls;
                             got = ad;
                             EXPECT_FALSE(e);
                         });
    EXPECT_EQ(calls, 0);
    net.Tick(0.49);
    EXPECT_EQ(calls, 0);
    net.Tick(0.5);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->CanShowAd());
    EXPECT_EQ(got->AdUnitId(), kInterstitialId);
    EXPECT_NE(got->GetResponseInfo().ToString().find("interstitial-1"), std::string::npos);
    // Much later the count is still one: a load is answered once.
    net.Tick(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, InitializeCompletesFromTickWithAReadyAdapter) {
    int calls = 0;
    net.Initialize([&](const InitializationStatus& status) {
        ++calls;
        // This ASSERT leaves only the lambda, not the test. The call count checked below shows
        // that the lambda ran.
        ASSERT_EQ(status.GetAdapterStatusMap().size(), 1u);
        EXPECT_EQ(status.GetAdapterStatusMap().begin()->second.initializationState,
                  AdapterState::Ready);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(net.IsInitialized());
    net.Tick(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(net.IsInitialized());
    net.Initialize(nullptr);  // a second manager initialising again is harmless
    net.Tick(0.4);
    EXPECT_TRUE(net.IsInitialized());
}

// The cases cover missing parts, letters in a number, a second slash, spaces at either end and a
// wrong prefix. Each is refused by the checker and by the load in the same way.
TEST_F(AdsTest, MalformedIdentifiersFailAtTheNextTickWithAnInvalidRequest) {
    for (std::string id : {"", "ca-app-pub-", "ca-app-pub-123", "ca-app-pub-/456", "ca-app-pub-12/",
                           "ca-app-pub-12/ab", "ca-app-pub-1/2/3", " ca-app-pub-1/2",
                           "ca-app-pub-1/2 ", "pub-1/2"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsWellFormedAdUnitId(id));
        std::optional<LoadAdError> error;
        bool called = false;
        RewardedAd::Load(id, AdRequest{},
                         [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> e) {
                             called = true;
                             EXPECT_FALSE(ad);
                             error = e;
                         });
        EXPECT_FALSE(called);
        // Ticks to the current time, so no time passes: the refusal does not wait for the load
        // latency.
        net.Tick(net.Now());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, int(AdErrorCode::InvalidRequest));
        // The message quotes the identifier as it was given, so a stray space in it can be seen.
        EXPECT_NE(error->ToString().find("\"" + id + "\""), std::string::npos) << error->ToString();
    }
    EXPECT_TRUE(IsWellFormedAdUnitId("ca-app-pub-1/2"));
}

TEST_F(AdsTest, TheSameSeedGivesTheSameFillsAndAnotherSeedOthers) {
    // Returns one character per request: F for a fill, - for no fill, ? for any other error.
    // Tick(1) names an absolute time, so each run relies on Reset to begin again.
    auto fills = [&](std::uint32_t seed) {
        net.Reset();
        NetworkSettings settings;
        settings.seed = seed;
        // At a rate of one half, 24 requests should show both outcomes, which the checks below
        // need: a pattern of one kind would prove nothing about the seed.
        settings.For(AdFormat::Rewarded).fillRate = 0.5;
        net.Configure(settings);
        std::string pattern;
        for (int i = 0; i < 24; ++i)
            RewardedAd::Load(
                kRewardedId, AdRequest{},
                [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> e) {
                    pattern += ad ? 'F' : (e && e->code == int(AdErrorCode::NoFill) ? '-' : '?');
                });
        // A single Tick answers all the loads, since they were requested at the same time.
        net.Tick(1);
        return pattern;
    };
    const std::string first = fills(7);
    EXPECT_EQ(first.size(), 24u);
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_EQ(first.find('?'), std::string::npos);
    EXPECT_EQ(fills(7), first);
    EXPECT_NE(fills(8), first);
}

// Both runs use the same seed and differ only in the banner requests slipped in between. Equal
// patterns mean the formats do not draw from one common sequence.
TEST_F(AdsTest, AnotherFormatsRequestsDoNotShiftAFormatsFills) {
    NetworkSettings settings;
    settings.For(AdFormat::Rewarded).fillRate = 0.5;
    auto rewardedFills = [&](bool interleaveBanners) {
        net.Reset();
        net.Configure(settings);
        std::string pattern;
        for (int i = 0; i < 16; ++i) {
            // The banner uses the rewarded ad's identifier, so the format is the only thing that
            // sets the two requests apart.
            if (interleaveBanners)
                BannerView::Create(kRewardedId, AdSize::Banner, AdPosition::Top)->LoadAd({});
            RewardedAd::Load(kRewardedId, {}, [&](std::shared_ptr<RewardedAd> ad, auto) {
                pattern += ad ? 'F' : '-';
            });
        }
        net.Tick(1);
        return pattern;
    };
    EXPECT_EQ(rewardedFills(true), rewardedFills(false));
}

TEST_F(AdsTest, ShowSendsTheAppAwayAndBringsItBackJustBeforeClosed) {
    auto ad = Loaded<InterstitialAd>(kInterstitialId);
    ASSERT_TRUE(ad);
    // The ad is up from 0.5, the time Loaded ticked to, and with a show length of 3.0 it is due to
    // close at 3.5.
    ad->Show();
    EXPECT_TRUE(timeline.empty()) << "nothing is delivered inside Show";
    ASSERT_TRUE(net.Snapshot().fullScreen);
    EXPECT_EQ(net.Snapshot().fullScreen->format, AdFormat::Interstitial);
    EXPECT_DOUBLE_EQ(net.Snapshot().fullScreen->shownAt, 0.5);
    EXPECT_DOUBLE_EQ(net.Snapshot().fullScreen->showLength, 3.0);

    // Show happened at 0.5, but its events carry 0.6, the time of the first Tick after it.
    net.Tick(0.6);
    net.Tick(3.49);
    net.Tick(3.5);
    // Nothing is stamped 3.49, just short of the close. The app resumes before "closed", so a
    // handler for that event runs with the app already back.
    const std::vector<std::string> expected = {"0.6 pause",         "0.6 opened", "0.6 impression",
                                               "0.6 paid 1000 USD", "3.5 resume", "3.5 closed"};
    EXPECT_EQ(timeline, expected);
    EXPECT_FALSE(net.Snapshot().fullScreen);
}

TEST_F(AdsTest, CloseAndClickActOnTheAdOnScreenAtTheNextTick) {
    // With no ad on screen both calls report false.
    EXPECT_FALSE(net.CloseFullScreenAd());
    EXPECT_FALSE(net.ClickFullScreenAd());
    auto ad = Loaded<AppOpenAd>("ca-app-pub-3940256099942544/9257395921");
    ad->Show();
    // Delivers the opening events, which are then cleared so that only the click and the close
    // remain to be compared.
    net.Tick(1);
    timeline.clear();
    EXPECT_TRUE(net.ClickFullScreenAd());
    EXPECT_TRUE(net.CloseFullScreenAd());
    EXPECT_FALSE(net.CloseFullScreenAd()) << "already closing";
    EXPECT_TRUE(timeline.empty());
    net.Tick(1.1);
    // Both requests wait for the Tick and come out in the order they were made, with the return to
    // the app in between.
    EXPECT_EQ(timeline, (std::vector<std::string>{"1.1 clicked", "1.1 resume", "1.1 closed"}));
    net.Tick(10);
    EXPECT_EQ(timeline.size(), 3u) << "the automatic close was cancelled";
}

TEST_F(AdsTest, WithoutAutoCloseTheAdStaysUpUntilClosed) {
    net.SetAutoClose(false);
    auto ad = Loaded<InterstitialAd>(kInterstitialId);
    ad->Show();
    // Far beyond the show length, and still the ad stays up.
    net.Tick(100);
    ASSERT_TRUE(net.Snapshot().fullScreen);
    EXPECT_FALSE(net.Snapshot().fullScreen->closesByItself);
    net.SetAutoClose(true);  // past its show length: closes at the next Tick
    net.Tick(100.1);
    EXPECT_FALSE(net.Snapshot().fullScreen);
    EXPECT_EQ(timeline.back(), "100.1 closed");
}

TEST_F(AdsTest, AShowThatCannotOpenFailsWithoutLeavingTheApp) {
    // Three loads move the clock to 1.5, so the ad is shown at 1.5 and the Tick(1.5) below
    // delivers its events without any time passing.
    auto shown = Loaded<InterstitialAd>(kInterstitialId);
    auto second = Loaded<InterstitialAd>(kInterstitialId);
    auto destroyed = Loaded<InterstitialAd>(kInterstitialId);
    shown->Show();
    EXPECT_FALSE(shown->CanShowAd());
    // The two refusals differ: this ad is turned away because another is on screen, the next
    // because it has been shown before.
    second->Show();  // another is up
    shown->Show();   // shown already
    destroyed->Destroy();
    EXPECT_FALSE(destroyed->CanShowAd());
    destroyed->Show();  // destroyed ads stay silent
    net.Tick(1.5);
    // The destroyed ad adds no entry at all, and there is a single "pause": a refused show never
    // sends the app away.
    EXPECT_EQ(timeline, (std::vector<std::string>{
                            "1.5 pause", "1.5 opened", "1.5 impression", "1.5 paid 1000 USD",
                            "1.5 failed " + std::to_string(int(AdErrorCode::AdAlreadyShowing)),
                            "1.5 failed " + std::to_string(int(AdErrorCode::AdReused))}));
    EXPECT_TRUE(second->CanShowAd()) << "an ad refused for another on screen is not used up";
    // Past 4.5, when the first ad closes. With nothing on screen any more, the failure that
    // follows can only come from the reuse.
    net.Tick(5);
    timeline.clear();
    shown->Show();
    net.Tick(5.1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"5.1 failed " +
                                                  std::to_string(int(AdErrorCode::AdReused))}));
}

TEST_F(AdsTest, AConfiguredShowFailureUsesTheAdUp) {
    NetworkSettings settings;
    // A rate of 1.0 makes the failure certain, so the test does not depend on the seed.
    settings.For(AdFormat::Interstitial).showFailureRate = 1.0;
    net.Configure(settings);
    auto ad = Loaded<InterstitialAd>(kInterstitialId);
    ad->Show();
    net.Tick(1);
    // The failure is the only entry: no pause, no opening and no payment come before it.
    EXPECT_EQ(
        timeline,
        (std::vector<std::string>{"1 failed " + std::to_string(int(AdErrorCode::InternalError))}));
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(net.Snapshot().fullScreen);
}

TEST_F(AdsTest, RewardedFormatsGrantTheRewardBeforeTheAppComesBack) {
    NetworkSettings settings;
    settings.For(AdFormat::Rewarded).rewardType = "coins";
    settings.For(AdFormat::Rewarded).rewardAmount = 25;
    net.Configure(settings);
    auto rewarded = Loaded<RewardedAd>(kRewardedId);
    rewarded->Show([this](const Reward& r) {
        Mark("reward " + r.type + " " + std::to_string(int(r.amount)));
    });
    // Only the pause and the three opening events have come by now. With default timing the reward
    // waits for the end of the show.
    net.Tick(3.4);
    EXPECT_EQ(timeline.size(), 4u);
    EXPECT_FALSE(net.Snapshot().fullScreen->rewardEarned);
    net.Tick(5);
    // Only the last three entries are compared, since the order of reward, resume and closed is
    // the point.
    EXPECT_EQ(std::vector<std::string>(timeline.end() - 3, timeline.end()),
              (std::vector<std::string>{"5 reward coins 25", "5 resume", "5 closed"}));

    timeline.clear();
    auto interstitial = Loaded<RewardedInterstitialAd>("ca-app-pub-3940256099942544/5354046379");
    interstitial->Show([this](const Reward& r) { Mark("reward " + r.type); });
    net.Tick(9);
    EXPECT_EQ(timeline.back(), "9 closed");
    // The "coins" setting belongs to the Rewarded format alone, so this one still grants its own
    // default type.
    EXPECT_EQ(timeline[timeline.size() - 3], "9 reward Reward");
}

TEST_F(AdsTest, ClosingARewardedAdEarlyForfeitsTheRewardUnlessEarned) {
    // The network is not reset between the two passes, so the times below are taken relative to
    // Now().
    for (bool earned : {false, true}) {
        SCOPED_TRACE(earned);
        timeline.clear();
        auto ad = Loaded<RewardedAd>(kRewardedId);
        ad->Show([this](const Reward&) { Mark("reward"); });
        net.Tick(net.Now() + 1);
        // The argument says whether the viewer has earned the reward although the ad closes early.
        net.CloseFullScreenAd(earned);
        net.Tick(net.Now() + 0.1);
        // Well past the normal end of the show, so a reward that came late would be caught too.
        net.Tick(net.Now() + 10);
        const bool rewarded =
            std::find_if(timeline.begin(), timeline.end(), [](const std::string& s) {
                // Entries look like "1.5 reward", so the text after the time is matched.
                return s.ends_with("reward");
            }) != timeline.end();
        EXPECT_EQ(rewarded, earned);
        EXPECT_TRUE(timeline.back().ends_with("closed"));
    }
}

TEST_F(AdsTest, ARewardAfterSettingGrantsItMidShow) {
    NetworkSettings settings;
    settings.For(AdFormat::Rewarded).rewardAfter = 1.0;
    net.Configure(settings);
    auto ad = Loaded<RewardedAd>(kRewardedId);
    ad->Show([this](const Reward&) { Mark("reward"); });
    // Shown at 0.5 with the reward due 1.0 later, so it is granted at 1.5 while the ad is still
    // up.
    net.Tick(1.5);
    EXPECT_EQ(timeline.back(), "1.5 reward");
    EXPECT_TRUE(net.Snapshot().fullScreen->rewardEarned);
    net.CloseFullScreenAd();
    net.Tick(1.6);
    EXPECT_EQ(timeline.back(), "1.6 closed");
}

TEST_F(AdsTest, CallbacksQueuedDuringATickWaitForTheNext) {
    auto ad = Loaded<InterstitialAd>(kInterstitialId);
    NetworkSettings instant;
    // Applied after the ad has loaded. The zero show length still takes effect, so the ad opens
    // and closes within the one Tick below.
    instant.For(AdFormat::Interstitial).loadLatency = 0;
    instant.For(AdFormat::Interstitial).showLength = 0;
    net.Configure(instant);
    bool reloaded = false;
    // The handler loads from inside a Tick, and with no latency that load is due at once. If it
    // were answered in the same Tick, an app that reloads on every close could keep that Tick from
    // ending.
    ad->onAdFullScreenContentClosed +=
        [&] { InterstitialAd::Load(kInterstitialId, {}, [&](auto, auto) { reloaded = true; }); };
    ad->Show();
    net.Tick(1);
    EXPECT_EQ(timeline.back(), "1 closed");
    EXPECT_FALSE(reloaded);
    // The same time again: the callback was waiting for another call of Tick, not for the clock.
    net.Tick(1);
    EXPECT_TRUE(reloaded);
}

TEST_F(AdsTest, ResetLeavesEarlierAdsDeadAndForgetsPendingWork) {
    auto ad = Loaded<InterstitialAd>(kInterstitialId);
    bool late = false;
    // Still unanswered when Reset comes, and so it must never be.
    RewardedAd::Load(kRewardedId, {}, [&](auto, auto) { late = true; });
    net.Reset();
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(net.PendingCount(), 0u);
    EXPECT_TRUE(net.RequestLog().empty());
    // Time enough for the dropped load to have been answered, had it survived.
    net.Tick(5);
    EXPECT_FALSE(late);
    ad->Show();
    net.Tick(6);
    // Showing an ad from before the Reset is silent: not even a failure is reported.
    EXPECT_TRUE(timeline.empty());
    EXPECT_TRUE(net.onApplicationPause) << "the engine's hook survives";
}

TEST_F(AdsTest, TheRequestLogKeepsKeywordsAndExtras) {
    RewardedInterstitialAd::Load(
        "ca-app-pub-1/2",
        AdRequest::Builder().AddKeyword("construction").AddExtra("k", "v").Build(), nullptr);
    // Malformed requests are logged as well, marked as such, and a missing callback is allowed
    // here too.
    InterstitialAd::Load("bad", {}, nullptr);
    ASSERT_EQ(net.RequestLog().size(), 2u);
    const RequestRecord& first = net.RequestLog()[0];
    EXPECT_EQ(first.format, AdFormat::RewardedInterstitial);
    EXPECT_EQ(first.request.keywords, std::set<std::string>{"construction"});
    EXPECT_EQ(first.request.extras.at("k"), "v");
    // Read before any Tick: whether a request is filled is settled when it is made, and only the
    // answer waits.
    EXPECT_TRUE(first.wellFormed && first.filled);
    EXPECT_FALSE(net.RequestLog()[1].wellFormed);
    net.Tick(1);  // a load without a callback is answered quietly
}

}  // namespace
}  // namespace gw::ads
