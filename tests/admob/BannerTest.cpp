// The six banner slots: sizes and positions, the identifier rotation they share, and the
// loaded flags that decide between a new creation and re-showing the kept banner.
#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

using ads::AdPosition;
using ads::AdSize;
using ads::BannerView;

// Two well-formed identifiers that differ in the last digit, enough to tell which list entry a
// creation took.
constexpr const char* kA = "ca-app-pub-1111111111111111/1000000001";
constexpr const char* kB = "ca-app-pub-1111111111111111/1000000002";
constexpr const char* kTest = AdmobAdManager::kBannerTestAdUnitId;

class BannerTest : public AdmobFixture {
protected:
    // Clears the captured log after the preloads, so a test that expects no lines sees what the
    // banners log and not the start-up messages. Without `ids` the list stays empty and creations
    // use the test unit.
    AdmobAdManager& Ready(const std::vector<std::string>& ids = {}) {
        AdmobAdManager& m = MakeManager([&](AdmobAdManager& m) { SetBannerIds(m, ids); });
        Preload();
        Log::ClearCapture();
        return m;
    }
    size_t BannerRequests() const { return Requested(ads::AdFormat::Banner).size(); }
};

TEST_F(BannerTest, EachShowOperationCreatesItsSlotWithItsSizeAndPosition) {
    // `view` is a pointer to member, which lets one loop check each slot against the manager made
    // later.
    struct Slot {
        const char* op;
        std::shared_ptr<BannerView> AdmobAdManager::*view;
        AdSize size;
        AdPosition position;
    };
    // The adaptive sizes are computed from the network's current screen, the same metrics a
    // creation is expected to use, so no pixel values are fixed here.
    const Slot slots[] = {
        {"ShowAdMobBannerTopLeft", &AdmobAdManager::bannerViewTopLeft, AdSize::Banner, AdPosition::TopLeft},
        {"ShowAdMobBannerTopRight", &AdmobAdManager::bannerViewTopRight, AdSize::Banner, AdPosition::TopRight},
        {"ShowAdMobRectangleBannerBottomLeft", &AdmobAdManager::bannerViewRectangleBottomLeft,
         AdSize::MediumRectangle, AdPosition::BottomLeft},
        {"ShowAdmobAdpativeBannerTop", &AdmobAdManager::bannerViewFullAdaptiveTop,
         AdSize::AnchoredAdaptive(AdSize::FullWidth, net.Screen()), AdPosition::Top},
        {"ShowAdmobAdpativeBannerTopCustomWidth", &AdmobAdManager::bannerViewCustomWidthAdaptiveTop,
         AdSize::AnchoredAdaptive(500, net.Screen()), AdPosition::Top},
        {"ShowAdmobSmartBannerTop", &AdmobAdManager::bannerViewSmartTop, AdSize::SmartBanner, AdPosition::Top},
    };
    AdmobAdManager& m = Ready();
    for (const Slot& s : slots) {
        Call(m, s.op);
        const std::shared_ptr<BannerView>& view = m.*s.view;
        // Stops the test on an empty slot, since the next lines dereference the view.
        ASSERT_TRUE(view) << s.op;
        EXPECT_EQ(view->Size(), s.size) << s.op;
        EXPECT_EQ(view->Position(), s.position) << s.op;
    }
    // The loads run in simulated time; until they finish, the banners are not expected on screen.
    Seconds(1);
    EXPECT_EQ(net.Snapshot().banners.size(), 6u);
    for (const ads::BannerSnapshot& b : net.Snapshot().banners) EXPECT_TRUE(b.onScreen) << b.sizeName;
    EXPECT_TRUE(Log::Captured().empty()) << "nothing is logged for banners";
}

TEST_F(BannerTest, AdaptiveSizeIsAskedAnewAtEachCreation) {
    const ads::ScreenMetrics landscape = net.Screen();
    ads::ScreenMetrics portrait = landscape;
    // Exchanges width and height, which turns the screen and gives the full-width banner another
    // width to fill.
    std::swap(portrait.widthPixels, portrait.heightPixels);
    AdmobAdManager& m = Ready();

    m.ShowAdmobAdpativeBannerTop();
    // Copied by value, because the second show replaces the view this size came from.
    const AdSize before = m.bannerViewFullAdaptiveTop->Size();
    net.SetScreen(portrait);
    m.ShowAdmobAdpativeBannerTop();  // still loading: a new creation
    const AdSize after = m.bannerViewFullAdaptiveTop->Size();
    // The network is one shared instance, so the screen is put back before the checks. They name
    // their metrics explicitly and do not depend on the current screen.
    net.SetScreen(landscape);
    EXPECT_EQ(before, AdSize::AnchoredAdaptive(AdSize::FullWidth, landscape));
    EXPECT_EQ(after, AdSize::AnchoredAdaptive(AdSize::FullWidth, portrait));
}

// One identifier list and what five creations make of it. `expectedInc` holds the index left for
// the next creation, not the one just used: with three entries the creations use 0, 1, 2, 0, 1 and
// leave 1, 2, 0, 1, 2.
struct RotationCase {
    const char* name;
    std::vector<std::string> ids;
    bool showTestAds;
    std::vector<std::string> expectedIds;  // one per creation, whichever slot creates it
    std::vector<int> expectedInc;          // bannerInc after each creation
};
void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class BannerRotationTest : public BannerTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BannerRotationTest, CreationsDrawIdentifiersInTurnAcrossSlots) {
    const RotationCase& c = GetParam();
    AdmobAdManager& m = Ready(c.ids);
    // Set after start-up and before the first creation, which shows that the flag is read when a
    // banner is created.
    m.ShowTestAds = c.showTestAds;
    // Each creation goes to a different slot, so none of them re-shows a kept banner, and an index
    // held per slot would give kA each time.
    const std::vector<std::pair<const char*, std::shared_ptr<BannerView> AdmobAdManager::*>> creations = {
        {"ShowAdMobBannerTopLeft", &AdmobAdManager::bannerViewTopLeft},
        {"ShowAdMobRectangleBannerBottomLeft", &AdmobAdManager::bannerViewRectangleBottomLeft},
        {"ShowAdmobAdpativeBannerTop", &AdmobAdManager::bannerViewFullAdaptiveTop},
        {"ShowAdMobBannerTopRight", &AdmobAdManager::bannerViewTopRight},
        {"ShowAdmobSmartBannerTop", &AdmobAdManager::bannerViewSmartTop},
    };
    std::vector<std::string> ids;
    std::vector<int> inc;
    for (const auto& [op, view] : creations) {
        Call(m, op);
        // Read straight after the call: the view knows its identifier before its load has
        // finished.
        ids.push_back((m.*view)->AdUnitId());
        inc.push_back(m.bannerInc);
    }
    EXPECT_EQ(ids, c.expectedIds);
    EXPECT_EQ(inc, c.expectedInc);
}

// An empty entry in the middle gives the test unit but still uses up its turn, so kB follows it.
// With one entry the index wraps to 0 after each creation. With ShowTestAds on, it stays at 0
// although the list has two entries.
INSTANTIATE_TEST_SUITE_P(
    Lists, BannerRotationTest,
    ::testing::Values(RotationCase{"EmptyEntryFallsBack", {kA, "", kB}, false, {kA, kTest, kB, kA, kTest}, {1, 2, 0, 1, 2}},
                      RotationCase{"SingleEntry", {kA}, false, {kA, kA, kA, kA, kA}, {0, 0, 0, 0, 0}},
                      RotationCase{"EmptyList", {}, false, {kTest, kTest, kTest, kTest, kTest}, {0, 0, 0, 0, 0}},
                      RotationCase{"TestAds", {kA, kB}, true, {kTest, kTest, kTest, kTest, kTest}, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one slot through hide, load, re-show and hide again. Visibility and the loaded flag are
// separate: hiding changes the first and leaves the second alone.
TEST_F(BannerTest, LoadedSlotIsReShownWithoutARequestAndHidesKeepTheFlags) {
    AdmobAdManager& m = Ready({kA, kB});
    m.ShowAdMobRectangleBannerBottomLeft();
    m.HideAdmobBottomLeftBanner();  // hidden while still loading
    EXPECT_FALSE(m.bannerViewRectangleBottomLeftLoaded);
    Seconds(1);
    EXPECT_TRUE(m.bannerViewRectangleBottomLeftLoaded) << "a hidden slot still learns that it loaded";

    // Taken before the re-show for comparison. Holding the shared pointer also keeps the view
    // alive, so an equal pointer really means the same banner.
    const std::shared_ptr<BannerView> kept = m.bannerViewRectangleBottomLeft;
    const size_t requests = BannerRequests();
    const int inc = m.bannerInc;
    m.ShowAdMobRectangleBannerBottomLeft();
    EXPECT_EQ(m.bannerViewRectangleBottomLeft, kept);
    EXPECT_TRUE(kept->IsOnScreen());
    EXPECT_EQ(BannerRequests(), requests);
    EXPECT_EQ(m.bannerInc, inc);

    m.ShowAdmobAdpativeBannerTop();
    Seconds(1);
    m.HideAllAdmobBanners();  // four slots hold no view: nothing happens to them
    EXPECT_FALSE(kept->IsVisible());
    EXPECT_FALSE(m.bannerViewFullAdaptiveTop->IsVisible());
    // The flags survive the hide, so the next show can bring back the kept views instead of
    // requesting new ones.
    EXPECT_TRUE(m.bannerViewRectangleBottomLeftLoaded);
    EXPECT_TRUE(m.bannerViewFullAdaptiveTopLoaded);
    EXPECT_FALSE(kept->IsDestroyed()) << "hiding never destroys";
    // The one extra request is the adaptive banner's first load; neither the re-show nor the hides
    // added any.
    EXPECT_EQ(BannerRequests(), requests + 1);
}

// Fills all six slots first, so that hiding too many would show. The two top corner slots are not
// part of the top group and have hide operations of their own.
TEST_F(BannerTest, HideTopBannerHidesOnlyTheThreeTopSlots) {
    AdmobAdManager& m = Ready();
    for (const char* op : {"ShowAdMobBannerTopLeft", "ShowAdMobBannerTopRight", "ShowAdMobRectangleBannerBottomLeft",
                           "ShowAdmobAdpativeBannerTop", "ShowAdmobAdpativeBannerTopCustomWidth",
                           "ShowAdmobSmartBannerTop"})
        Call(m, op);
    Seconds(1);
    m.HideAdmobTopBanner();
    EXPECT_FALSE(m.bannerViewFullAdaptiveTop->IsVisible());
    EXPECT_FALSE(m.bannerViewCustomWidthAdaptiveTop->IsVisible());
    EXPECT_FALSE(m.bannerViewSmartTop->IsVisible());
    EXPECT_TRUE(m.bannerViewTopLeft->IsOnScreen());
    EXPECT_TRUE(m.bannerViewTopRight->IsOnScreen());
    EXPECT_TRUE(m.bannerViewRectangleBottomLeft->IsOnScreen());
    m.HideAdmobTopLeftBanner();
    m.HideAdmobTopRightBanner();
    EXPECT_FALSE(m.bannerViewTopLeft->IsVisible());
    EXPECT_FALSE(m.bannerViewTopRight->IsVisible());
}

TEST_F(BannerTest, ShowWhileLoadingReplacesTheViewWithTheNextIdentifier) {
    AdmobAdManager& m = Ready({kA, kB});
    m.ShowAdMobBannerTopLeft();
    // A second owner of the view, so it can still be asked whether it was destroyed after the slot
    // has let go of it.
    const std::shared_ptr<BannerView> first = m.bannerViewTopLeft;
    m.ShowAdMobBannerTopLeft();
    EXPECT_TRUE(first->IsDestroyed());
    // The first creation took kA even though its load never finished, so the replacement gets the
    // next entry.
    EXPECT_EQ(m.bannerViewTopLeft->AdUnitId(), kB);
    Seconds(1);
    EXPECT_TRUE(m.bannerViewTopLeftLoaded);
    // A single banner is left on the network: the replaced view does not linger beside the new
    // one.
    EXPECT_EQ(net.Snapshot().banners.size(), 1u);
}

TEST_F(BannerTest, FailedLoadClearsTheFlagAndTheNextShowTriesTheNextIdentifier) {
    // The malformed entry comes first and is not empty, so initialisation leaves it in place and
    // the first creation draws it.
    AdmobAdManager& m = Ready({"not-an-ad-unit", kA});
    m.ShowAdmobSmartBannerTop();
    Frames(1);  // a malformed unit fails at once
    EXPECT_FALSE(m.bannerViewSmartTopLoaded);
    ASSERT_TRUE(m.bannerViewSmartTop) << "the failed view stays in its slot until the next show";
    // The cleared flag makes this show create a new view instead of re-showing the failed one. The
    // failed attempt already moved the index from 0 to 1, so kA is next.
    m.ShowAdmobSmartBannerTop();
    EXPECT_EQ(m.bannerViewSmartTop->AdUnitId(), kA);
    Seconds(1);
    EXPECT_TRUE(m.bannerViewSmartTopLoaded);
    EXPECT_TRUE(Log::Captured().empty()) << "banner failures are not logged";
}

}  // namespace
}  // namespace gw::test
