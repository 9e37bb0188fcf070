// Banner views: load events from Tick, what Show and Hide leave on screen, sizes and
// positions as the windowed host reads them, and events of replaced or destroyed views.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace gw::ads {
namespace {

// Checks banner views through the snapshots that Network gives out. Tests create views with Make,
// which counts load events, move time on with Network::Tick, and look a view up by its id. LoadAd
// only starts a request; its answer arrives during a later Tick. The network is shared by the
// tests, so the fixture resets it around each one and sets a 1920 by 1080 screen at density 3,
// from which the expected pixel positions follow.
constexpr const char* kBannerId = "ca-app-pub-3940256099942544/6300978111";

class BannerTest : public ::testing::Test {
  protected:
    Network& net = Network::Instance();
    int loaded = 0;
    int failed = 0;

    void SetUp() override {
        Log::SetEcho(false);
        net.Reset();
        net.SetScreen(ScreenMetrics{1920, 1080, 3.0f});
    }
    void TearDown() override { net.Reset(); }

    // The caller holds the view: dropping the returned pointer ends it, as the last test relies
    // on. The handlers capture the fixture, so a view must not outlive its test.
    std::shared_ptr<BannerView> Make(AdSize size, AdPosition position,
                                     const std::string& id = kBannerId) {
        auto view = BannerView::Create(id, size, position);
        view->onBannerAdLoaded += [this] { ++loaded; };
        view->onBannerAdLoadFailed += [this](const LoadAdError&) { ++failed; };
        return view;
    }
    // Gives nullopt when the network no longer lists the view; callers that dereference at once
    // rely on holding a live view.
    std::optional<BannerSnapshot> Find(int id) const {
        for (const BannerSnapshot& b : net.Snapshot().banners)
            if (b.id == id) return b;
        return std::nullopt;
    }
};

TEST_F(BannerTest, AViewAppearsOnceLoadedAndHideShowOnlyToggleDrawing) {
    auto view = Make(AdSize::MediumRectangle, AdPosition::BottomLeft);
    view->LoadAd(AdRequest{});
    EXPECT_EQ(loaded, 0);
    // The view is already listed while its load is pending, just not drawn.
    EXPECT_FALSE(Find(view->Id())->onScreen);
    net.Tick(0.5);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_TRUE(Find(view->Id())->onScreen);

    // Hiding keeps the loaded ad, which is why Show can draw it again without a second entry in
    // the request log.
    view->Hide();
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_FALSE(Find(view->Id())->onScreen);
    view->Show();
    EXPECT_TRUE(Find(view->Id())->onScreen);
    EXPECT_EQ(net.RequestLog().size(), 1u) << "showing again makes no request";
}

TEST_F(BannerTest, AViewHiddenWhileLoadingLoadsButStaysHidden) {
    auto view = Make(AdSize::Banner, AdPosition::TopLeft);
    view->LoadAd({});
    // The hidden state is set before the answer arrives, and the load must not undo it.
    view->Hide();
    net.Tick(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_FALSE(view->IsOnScreen());
}

TEST_F(BannerTest, SizesAndPositionsOnTheScreen) {
    struct Case {
        AdSize size;
        AdPosition position;
        SizeDp dp;
        int x, y;  // pixels, top-left corner
    };
    // Pixels are dp times 3. MediumRectangle is 900 by 750 pixels, so at the bottom left its y is
    // 1080 - 750 = 330. The adaptive width of 500 dp is 1500 pixels, centred at x = 210. Full
    // width is 1920 / 3 = 640 dp.
    const Case cases[] = {
        {AdSize::MediumRectangle, AdPosition::BottomLeft, {300, 250}, 0, 1080 - 750},
        {AdSize::Banner, AdPosition::TopRight, {320, 50}, 1920 - 960, 0},
        {AdSize::Banner, AdPosition::TopLeft, {320, 50}, 0, 0},
        {AdSize::SmartBanner, AdPosition::Top, {640, 32}, 0, 0},
        {AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth),
         AdPosition::Top,
         {640, 54},
         0,
         0},
        {AdSize::CurrentOrientationAnchoredAdaptive(500),
         AdPosition::Top,
         {500, 54},
         (1920 - 1500) / 2,
         0},
        {AdSize::Banner, AdPosition::Bottom, {320, 50}, (1920 - 960) / 2, 1080 - 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.Name() + " " + PositionName(c.position));
        auto view = Make(c.size, c.position);
        // No LoadAd is needed: size and position are in the snapshot from creation on.
        const std::optional<BannerSnapshot> b = Find(view->Id());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->sizeDp, c.dp);
        EXPECT_EQ(b->widthPixels, c.dp.width * 3);
        EXPECT_EQ(b->xPixels, c.x);
        EXPECT_EQ(b->yPixels, c.y);
    }
}

TEST_F(BannerTest, AdaptiveSizesFollowTheOrientationWhenAskedFor) {
    const AdSize landscape = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
    // Turning the screen between the two calls shows that FullWidth is worked out when the size is
    // made: 1920 / 3 = 640 before, 1080 / 3 = 360 after.
    net.SetScreen(ScreenMetrics{1080, 1920, 3.0f});
    const AdSize portrait = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
    EXPECT_EQ(landscape.width, 640);
    EXPECT_EQ(portrait.width, 360);
    EXPECT_EQ(portrait.height, 90);
    EXPECT_EQ(landscape.Resolve(net.Screen()).width, 640) << "a size asked for keeps its width";
}

TEST_F(BannerTest, AMalformedIdentifierFailsTheLoad) {
    auto view = Make(AdSize::Banner, AdPosition::Top, "");
    view->LoadAd({});
    EXPECT_EQ(failed, 0);
    // The failure is also delivered by Tick and not inside LoadAd, but it waits for no latency, so
    // time 0 is enough.
    net.Tick(0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_FALSE(Find(view->Id())->onScreen);
}

TEST_F(BannerTest, ReplacedLoadsAndDestroyedOrDroppedViewsStaySilent) {
    auto reloaded = Make(AdSize::Banner, AdPosition::Top);
    reloaded->LoadAd({});
    reloaded->LoadAd({});  // only the newer answer counts
    auto destroyed = Make(AdSize::Banner, AdPosition::Top);
    destroyed->LoadAd({});
    destroyed->Destroy();
    // The temporary pointer dies at the end of this statement, with the load still pending.
    Make(AdSize::Banner, AdPosition::Top)->LoadAd({});  // nobody keeps this view
    net.Tick(1);
    // Four loads on three views give one event, from the second load of the first view.
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(destroyed->IsLoaded());
    const NetworkSnapshot snap = net.Snapshot();
    // The destroyed view is gone from the snapshot although the test still holds its pointer.
    ASSERT_EQ(snap.banners.size(), 1u);
    EXPECT_EQ(snap.banners[0].id, reloaded->Id());
}

}  // namespace
}  // namespace gw::ads
