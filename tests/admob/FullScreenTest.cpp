// The full-screen formats the game shows itself: the interstitial, the rewarded ad and the
// rewarded interstitial. Their shared time-scale rule, one show at a time, their log texts,
// and what each format loads again after a show.
#include <algorithm>
#include <set>
#include <tuple>

#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

using ads::AdFormat;

// These three tie a name to a position in FullScreenFormats(), so reordering that table would make
// the tests below run against the wrong format.
const FullScreenFormat& Interstitial() { return FullScreenFormats()[0]; }
const FullScreenFormat& Rewarded() { return FullScreenFormats()[1]; }
const FullScreenFormat& RewardedInterstitial() { return FullScreenFormats()[2]; }

std::string FormatTestName(const FullScreenFormat& f) { return f.name; }

// ---- The time-scale rule ------------------------------------------------------------

class TimeScaleTest : public AdmobFixture,
                      public ::testing::WithParamInterface<std::tuple<FullScreenFormat, bool, bool>> {};

// Follows one show from request to end for each format, with and without the panel, and with and
// without an ad to show. The time scale must come back in all of these, also when the hold ends
// and there is no ad to open.
TEST_P(TimeScaleTest, SavedAtTheRequestHeldAtZeroTwoRealSecondsWithThePanelAndSetBackAtTheEnd) {
    const auto& [format, panel, ready] = GetParam();
    // The fill rate has to be zero before ReadyWith, since the load it waits for must already
    // fail; an ad loaded earlier would still be shown.
    if (!ready) SetFormat(format.format, [](ads::FormatSettings& s) { s.fillRate = 0; });
    AdmobAdManager& m = ReadyWith(format, panel);
    // 0.75 is neither the frozen 0 nor the usual 1, so setting back the saved value can be told
    // from a plain reset to 1.
    Time::SetTimeScale(0.75f);
    Call(m, format.showOp);
    EXPECT_EQ(m.currentTimeScale, 0.75f);

    if (panel) {
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // Frames run at 60 a second, so the 2 s hold is 120 of them: after 119 the scale is still
        // 0 with no ad up, and the next frame ends the hold. The scale being 0 all along shows
        // that the hold can't be counted in game time.
        Frames(119);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "held for 2 s of real time";
        EXPECT_FALSE(OnScreen());
        Frames(1);
    }
    EXPECT_EQ(OnScreen(), ready ? std::optional<AdFormat>(format.format) : std::nullopt);
    if (ready) {
        // The impression comes a frame after the ad opens. Until then the rewarded interstitial
        // has not yet set the time scale back.
        Frames(1);
        // The rewarded interstitial's impression sets the time scale back while its ad is up.
        const bool restoredOnScreen = !panel || format.format == AdFormat::RewardedInterstitial;
        EXPECT_EQ(Time::timeScale(), restoredOnScreen ? 0.75f : 0.0f);
    }
    // Four seconds outlast the ad, so from here the ready and not-ready cases must agree: nothing
    // on screen and the saved 0.75 in force.
    Seconds(4);
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(Time::timeScale(), 0.75f);

    // The count covers both requests. It would be 1 if the first show had left the manager
    // believing that a show was still running.
    Call(m, format.showOp);
    EXPECT_EQ(Log::CountContaining(format.ignoredLine), 0) << "a show that ended frees the next request";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TimeScaleTest,
    ::testing::Combine(::testing::ValuesIn(FullScreenFormats()), ::testing::Bool(), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Panel" : "NoPanel") +
               (std::get<2>(info.param) ? "Ready" : "NotReady");
    });

class InterstitialTest : public AdmobFixture {};

// The saved scale is whatever was in force at the request, so a game stopped at 0 gets 0 back and
// not 1. A caller that wants the game running again has to set that itself.
TEST_F(InterstitialTest, ARequestMadeWhileTheGameStandsStillLeavesItStillAfterTheAd) {
    AdmobAdManager& m = ReadyWith(Interstitial());
    Time::SetTimeScale(0);
    m.ShowAdmobInterstitialAd();
    // Without the panel there is no hold, so the ad is up as soon as the call returns, with no
    // frame in between.
    EXPECT_EQ(OnScreen(), AdFormat::Interstitial);
    Seconds(4);
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(InterstitialTest, ClosingLoadsTheNextAtOnceAndARequestMeanwhileShowsNothing) {
    AdmobAdManager& m = ReadyWith(Interstitial());
    m.ShowAdmobInterstitialAd();
    // This wait has to end after the ad closes but before the new load is answered, because the
    // checks below need the reload still under way.
    Seconds(3);
    ASSERT_FALSE(OnScreen());
    // One request came from the preload and the other from the close.
    EXPECT_EQ(Requested(AdFormat::Interstitial).size(), 2u) << "a new load starts when the ad closes";
    EXPECT_TRUE(m.isLoadingIntersitialAd);

    m.ShowAdmobInterstitialAd();
    Frames(1);
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(Requested(AdFormat::Interstitial).size(), 2u) << "no second load while one is under way";
    // The simulated load takes 0.5 s, so one second is enough for the replacement to arrive and
    // the next request to show it.
    Seconds(1);
    m.ShowAdmobInterstitialAd();
    EXPECT_EQ(OnScreen(), AdFormat::Interstitial);
}

// ---- One show at a time -------------------------------------------------------------

// A caller's ad break the way the level's pause and completion run one: request the ad,
// wait 4 s of game time, set the time scale to 1.
class AdBreakCaller : public Script {
    GW_TYPE(AdBreakCaller)
public:
    int finished = 0;
    Sequence AdBreak(std::string showOp) {
        TypeRegistry::Instance().Call(AdmobAdManager::instance->gameObject(), &*AdmobAdManager::instance, showOp, {});
        // The wait counts game time and stands still while the scale is 0. If a show never gave
        // the scale back, this sequence would never get past this line and `finished` would stay
        // short.
        co_await Wait(4);
        ++finished;
        Time::SetTimeScale(1);
    }
};
GW_REGISTER(AdBreakCaller) {}

class OneShowAtATimeTest : public AdmobFixture,
                           public ::testing::WithParamInterface<std::tuple<FullScreenFormat, bool>> {};

// The panel puts the scale at 0 on the first request. If the second request were taken too, it
// would save that 0 as the scale to return to, and the game would stay frozen after the ad. It
// must therefore be turned away before it saves anything, with a single log line that is not an
// error.
TEST_P(OneShowAtATimeTest, PauseThenCompletionAtOnceNeverLeavesTheGameFrozen) {
    const auto& [format, ready] = GetParam();
    if (!ready) SetFormat(format.format, [](ads::FormatSettings& s) { s.fillRate = 0; });
    ReadyWith(format, /*panel=*/true);
    AdBreakCaller& level = world.CreateObject("GamePlay").AddComponent<AdBreakCaller>();

    level.StartSequence(level.AdBreak(format.showOp));  // pause
    level.StartSequence(level.AdBreak(format.showOp));  // completion, at once
    EXPECT_EQ(Log::CountContaining(format.ignoredLine), 1);
    EXPECT_FALSE(Log::ContainsError(format.ignoredLine));

    // The 2 s hold, an ad of under 3 s and the 4 s game-time wait add up to less than 9 s, so 12 s
    // leaves room for both callers to finish.
    Seconds(12);
    EXPECT_EQ(level.finished, 2) << "both callers' game-time waits ran out";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Formats, OneShowAtATimeTest,
                         ::testing::Combine(::testing::ValuesIn(FullScreenFormats()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Ready" : "NotReady");
                         });

class OnScreenAdTest : public AdmobFixture, public ::testing::WithParamInterface<FullScreenFormat> {};

TEST_P(OnScreenAdTest, RequestsWhileTheAdIsUpAreIgnoredAndALoadMeanwhileLetsItFinish) {
    const FullScreenFormat& format = GetParam();
    AdmobAdManager& m = ReadyWith(format, /*panel=*/true);
    Call(m, format.showOp);
    // Lands past the 2 s hold and inside the ad's own run, which the assertion below confirms
    // before anything is requested on top of it.
    Seconds(2.5);
    ASSERT_EQ(OnScreen(), format.format);
    for (const FullScreenFormat& other : FullScreenFormats()) {
        // Each format is switched on first, so its ignored line comes from the ad on screen and
        // not from the format being off. The loop includes the format that is showing.
        other.enable(m);
        Call(m, other.showOp);
        EXPECT_EQ(Log::CountContaining(other.ignoredLine), 1) << other.name;
    }
    // A load that dropped the showing ad or its handlers would lose the close event, and with it
    // the closed line and the time scale checked below.
    Call(m, format.loadOp);  // e.g. a delayed reload falling due while the ad is up
    Seconds(3);
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(Log::CountContaining(format.closedLine), 1) << "the ad still ends normally";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Formats, OnScreenAdTest, ::testing::ValuesIn(FullScreenFormats()),
                         [](const auto& info) { return FormatTestName(info.param); });

// ---- Log texts ----------------------------------------------------------------------

std::vector<std::string> Containing(const std::vector<std::string>& lines, std::initializer_list<const char*> any) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        for (const char* f : any)
            if (l.find(f) != std::string::npos) {
                out.push_back(l);
                // A line that matches several fragments is taken once, which keeps the result in
                // log order without repeats.
                break;
            }
    return out;
}

TEST_F(InterstitialTest, LogsTheLoadShowAndCloseTexts) {
    AdmobAdManager& m = ReadyWith(Interstitial());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "startInit", "loading intersitial ad",
                           "Interstitial ad loaded with response : Response ID: interstitial-1, Adapter: "
                           "gw.ads.SimulatedNetwork, Ad unit: ca-app-pub-3940256099942544/1033173712, Latency: 0.500 s"}));
    // Drops the start-up and load lines, so the next comparison holds only what the show itself
    // wrote.
    Log::ClearCapture();
    m.ShowAdmobInterstitialAd();
    Seconds(3);
    // The reload starts before the close is logged, hence the order of the last two lines. The
    // list also depends on the 3 s wait: a longer one would let the reload finish and add its
    // loaded line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Intersitial ad opened", "loading intersitial ad",
                                                 "intersitial ad closed"}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(InterstitialTest, RewardedTextsLogEveryEventAndTheRewardAndReloadAfterClosing) {
    // The reward is set before the ad loads. The amount has a fraction so that a text that cut it
    // to a whole number would fail the comparison below.
    SetFormat(AdFormat::Rewarded, [](ads::FormatSettings& s) {
        s.rewardType = "Coins";
        s.rewardAmount = 2.5;
    });
    AdmobAdManager& m = ReadyWith(Rewarded());
    // The search is case-sensitive, so both spellings are needed: the loading line has a small
    // "rewarded ad" and the event lines a capital one.
    const auto rewardedOnly = [] { return Containing(Lines(), {"Rewarded ad", "rewarded ad", "Rewarding User"}); };
    ASSERT_EQ(rewardedOnly().size(), 2u);
    EXPECT_EQ(rewardedOnly()[0], "Loading the rewarded ad.");
    EXPECT_EQ(rewardedOnly()[1], "Rewarded ad loaded with response : " + m._rewardedAd->GetResponseInfo().ToString());

    Log::ClearCapture();
    m.ShowRewardedVideoAd();
    // One frame brings the impression and paid events in before the click, which fixes their order
    // in the expected list.
    Frames(1);
    net.ClickFullScreenAd();
    Seconds(3);
    // The manager hands no reward to anyone: granting (or doubling) it is the caller's.
    EXPECT_EQ(rewardedOnly(), (std::vector<std::string>{
                                  "Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                                  "Rewarded ad paid 1000 USD.", "Rewarded ad was clicked.", "Rewarding User",
                                  "Rewarded ad rewarded the user. Type: Coins, amount: 2.5.",
                                  "Rewarded ad full screen content closed.", "Loading the rewarded ad."}));
    EXPECT_EQ(Requested(AdFormat::Rewarded).size(), 2u) << "a closed rewarded ad is replaced at once";
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(InterstitialTest, RewardedInterstitialTextsAndNoReloadAfterClosing) {
    AdmobAdManager& m = ReadyWith(RewardedInterstitial());
    // The first letter is left out of the fragment so that it matches both "Rewarded interstitial
    // ad" and "rewarded interstitial ad".
    const auto riOnly = [] { return Containing(Lines(), {"ewarded interstitial ad", "Rewarding User"}); };
    EXPECT_EQ(riOnly(), (std::vector<std::string>{"Loading the rewarded interstitial ad.",
                                                  "Rewarded interstitial ad loaded with response : " +
                                                      m._rewardedInterstitialAd->GetResponseInfo().ToString()}));
    Log::ClearCapture();
    m.ShowRewardedInterstitialAd();
    Frames(1);
    net.ClickFullScreenAd();
    Seconds(3);
    // "Rewarding User" comes after the reward line here and before it for the rewarded ad; the
    // comparison is ordered, so each format has to keep its own sequence. The type and amount are
    // the simulated network's defaults, as this test sets none.
    EXPECT_EQ(riOnly(), (std::vector<std::string>{"Rewarded interstitial ad full screen content opened.",
                                                  "Rewarded interstitial ad recorded an impression.",
                                                  "Rewarded interstitial ad paid 1000 USD.",
                                                  "Rewarded interstitial ad was clicked.",
                                                  "Rewarded interstitial ad rewarded the user. Type: Reward, amount: 10.",
                                                  "Rewarding User",
                                                  "Rewarded interstitial ad full screen content closed."}));
    EXPECT_FALSE(m.isLoadedRewardedIntersitialAd);
    // Gives a delayed reload time to show itself. The single request counted below is the one made
    // by the preload.
    Seconds(2);
    EXPECT_EQ(Requested(AdFormat::RewardedInterstitial).size(), 1u) << "a closed rewarded interstitial is not replaced";
}

// One way for a format to fail, with the level and text of each line it must log. A line with the
// right text at the wrong level does not count as a match.
struct FailureCase {
    const char* name;
    const FullScreenFormat& (*format)();
    bool failLoad;  // else every show fails to open
    std::vector<std::pair<LogLevel, std::string>> expected;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureLogTest : public AdmobFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureLogTest, FailuresAreLoggedWithTheirTextsAtTheirLevels) {
    const FailureCase& c = GetParam();
    const FullScreenFormat& format = c.format();
    // Both rates are set before the manager loads. A show failure rate of 1 leaves loading alone,
    // so there is a loaded ad whose opening can fail.
    SetFormat(format.format, [&](ads::FormatSettings& s) {
        if (c.failLoad) s.fillRate = 0;
        else s.showFailureRate = 1;
    });
    AdmobAdManager& m = ReadyWith(format);
    if (!c.failLoad) {
        Log::ClearCapture();
        // A failed opening must also give the scale back; 0.5 shows that the saved value returned
        // and not a default of 1.
        Time::SetTimeScale(0.5f);
        Call(m, format.showOp);
        Frames(2);
        EXPECT_EQ(Time::timeScale(), 0.5f);
    }
    std::vector<std::pair<LogLevel, std::string>> got;
    for (const LogLine& l : Log::Captured()) got.emplace_back(l.level, l.text);
    // A load failure happens during start-up, among other lines, so its text is only searched for.
    // A show failure starts from a cleared log and is compared whole, which also proves whether a
    // reload followed.
    if (c.failLoad) {
        for (const auto& line : c.expected) EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line.second;
    } else {
        EXPECT_EQ(got, c.expected);
    }
}

const std::string kNoFill = "Code: 3, Domain: gw.ads, Message: No fill: no ad for this request.";
const std::string kShowFailed = "Code: 0, Domain: gw.ads, Message: The ad failed to show.";

// The interstitial logs its failures at the normal level, the two rewarded formats at the error
// level. After a failed show the interstitial and the rewarded ad load again, while the rewarded
// interstitial writes no loading line.
INSTANTIATE_TEST_SUITE_P(
    Formats, FailureLogTest,
    ::testing::Values(
        FailureCase{"InterstitialLoad", Interstitial, true,
                    {{LogLevel::Normal, "interstitial ad failed to load an ad with error : " + kNoFill}}},
        FailureCase{"InterstitialShow", Interstitial, false,
                    {{LogLevel::Normal, "fail To load"},
                     {LogLevel::Normal, "loading intersitial ad"},
                     {LogLevel::Normal, "intersitial ad fail to load"}}},
        FailureCase{"RewardedLoad", Rewarded, true,
                    {{LogLevel::Error, "Rewarded ad failed to load an ad with error : " + kNoFill}}},
        FailureCase{"RewardedShow", Rewarded, false,
                    {{LogLevel::Error, "Rewarded ad failed to open full screen content with error : " + kShowFailed},
                     {LogLevel::Normal, "Loading the rewarded ad."}}},
        FailureCase{"RewardedInterstitialLoad", RewardedInterstitial, true,
                    {{LogLevel::Error, "rewarded interstitial ad failed to load an ad with error : " + kNoFill}}},
        FailureCase{"RewardedInterstitialShow", RewardedInterstitial, false,
                    {{LogLevel::Error,
                      "Rewarded interstitial ad failed to open full screen content with error : " + kShowFailed}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Rewarded formats ---------------------------------------------------------------

class RewardedTest : public AdmobFixture {};

TEST_F(RewardedTest, WithoutWantToShowVideoAdNothingLoadsNoShowAndTheChoiceFallsToTheRewardedInterstitial) {
    AdmobAdManager& m = MakeManager([](AdmobAdManager& m) {
        m.wantToShowRewardedInterstitialAd = true;
        // With the panel on, a show that starts freezes the time scale at once, so a scale still
        // at 1 after the request proves that none began.
        m.showLoadingAdsPanel = true;
    });
    Preload();
    EXPECT_TRUE(Requested(AdFormat::Rewarded).empty());
    m.ShowRewardedVideoAd();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no show sequence started";
    m.Show_RewardedVideoAd_RewardedIntersitialAd();
    // Covers the panel's 2 s hold, at the end of which the chosen ad opens.
    Seconds(2);
    EXPECT_EQ(OnScreen(), AdFormat::RewardedInterstitial);
}

TEST_F(RewardedTest, ChoiceTakesTheRewardedAdFirstAndNothingWhenNeitherIsReady) {
    AdmobAdManager& m = MakeManager([](AdmobAdManager& m) {
        m.wantToShowVideoAd = true;
        m.wantToShowRewardedInterstitialAd = true;
    });
    Preload();
    m.Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_EQ(OnScreen(), AdFormat::Rewarded);
    Seconds(3);
    ASSERT_FALSE(m._rewardedAd) << "the closed rewarded ad is being replaced";
    // The rewarded ad is already gone while its replacement loads; destroying the other one leaves
    // the choice with nothing to show.
    m._rewardedInterstitialAd->Destroy();
    // Switched on only now: the first show had to open without a hold, while this request needs
    // the panel so that a wrongly started show would reveal itself in the time scale.
    m.showLoadingAdsPanel = true;
    m.Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no show sequence started";
}

TEST_F(RewardedTest, RewardedInterstitialRequestWithNoAdLoadsOnceOneGameSecondLater) {
    SetFormat(AdFormat::RewardedInterstitial, [](ads::FormatSettings& s) { s.fillRate = 0; });
    AdmobAdManager& m = ReadyWith(RewardedInterstitial());
    const char* loading = "Loading the rewarded interstitial ad.";
    ASSERT_EQ(Log::CountContaining(loading), 1);

    Time::SetTimeScale(0);  // the retry is measured in game time
    m.ShowRewardedInterstitialAd();
    // Three real seconds at scale 0 add no game time, so the retry must still be waiting
    // afterwards.
    Seconds(3);
    EXPECT_EQ(Log::CountContaining(loading), 1);
    Time::SetTimeScale(1);
    // One game second is 60 frames at scale 1: nothing loads after 59, and the load starts on the
    // next.
    Frames(59);
    EXPECT_EQ(Log::CountContaining(loading), 1);
    Frames(1);
    EXPECT_EQ(Log::CountContaining(loading), 2);
    Seconds(3);
    EXPECT_EQ(Log::CountContaining(loading), 2) << "a failed load is not retried by itself";
}

TEST_F(RewardedTest, RewardedInterstitialLoadUnderWayOnlyWritesTheTestUnitAndRequestsCarryTheKeyword) {
    AdmobAdManager& m = MakeManager([](AdmobAdManager& m) {
        m.wantToShowRewardedInterstitialAd = true;
        m.wantToShowVideoAd = true;
    });
    // Stops in the middle of the load, before its answer arrives, so the call below meets one
    // already under way.
    Seconds(0.3);
    ASSERT_TRUE(m.isLoadingRewardedINtersitialAd);
    m.RewardeInterstitialAdID = "";
    m.LoadRewardedInterstitialAd();
    // The unit ID is written even though the call then finds a load under way and sends no second
    // request.
    EXPECT_EQ(m.RewardeInterstitialAdID, AdmobAdManager::kRewardedInterstitialTestAdUnitId);
    EXPECT_EQ(Requested(AdFormat::RewardedInterstitial).size(), 1u);

    // The keyword belongs to the rewarded interstitial alone, so each logged request is checked by
    // its format; a keyword leaking into another format's request fails here.
    for (const ads::RequestRecord& r : net.RequestLog()) {
        const std::set<std::string> expected =
            r.format == AdFormat::RewardedInterstitial ? std::set<std::string>{"construction"} : std::set<std::string>{};
        EXPECT_EQ(r.request.keywords, expected) << ads::FormatName(r.format);
        EXPECT_TRUE(r.request.extras.empty());
    }
}

// Loading is refused while an ad is held, so the request count stays at the one from the preload.
TEST_F(RewardedTest, LoadedRewardedInterstitialIsNotLoadedAgain) {
    AdmobAdManager& m = ReadyWith(RewardedInterstitial());
    ASSERT_TRUE(m.isLoadedRewardedIntersitialAd);
    m.LoadRewardedInterstitialAd();
    EXPECT_EQ(Requested(AdFormat::RewardedInterstitial).size(), 1u);
}

}  // namespace
}  // namespace gw::test
