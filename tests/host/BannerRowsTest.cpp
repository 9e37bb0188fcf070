// The rows a banner hides across the whole screen: only those may go undrawn under it.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/host/ImGuiOverlay.h"
#include "platform/sdk/ads/Network.h"

namespace gw::test {
namespace {

// Positions are in pixels from the top left: y 630 with height 90 ends at 720, the bottom of the
// screen used below.
ads::BannerSnapshot On(int x, int y, int width, int height, bool onScreen = true) {
    ads::BannerSnapshot b;
    b.xPixels = x, b.yPixels = y, b.widthPixels = width, b.heightPixels = height;
    b.loaded = b.visible = b.onScreen = onScreen;
    return b;
}

TEST(BannerRows, OnlyBannersAcrossTheWholeWidthAgainstAnEdgeHideRows) {
    struct Case {
        const char* what;
        std::initializer_list<ads::BannerSnapshot> banners;
        // Expected count of hidden rows, measured inwards from each edge.
        int top, bottom;
    };
    // The stacked pair gives 50 + 40 = 90 although the lower banner is listed first, so the order
    // must not matter. The tallest one ends at -5 + 800 = 795, is cut to the screen's 720 rows and
    // counts for the top alone.
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"across the top", {On(0, 0, 1280, 90)}, 90, 0},
        {"across the bottom", {On(0, 630, 1280, 90)}, 0, 90},
        {"wider than the screen", {On(-10, 0, 1300, 50)}, 50, 0},
        {"one at each edge", {On(0, 0, 1280, 50), On(0, 670, 1280, 50)}, 50, 50},
        {"two stacked at the top, listed bottom one first", {On(0, 50, 1280, 40), On(0, 0, 1280, 50)}, 90, 0},
        {"a 320x50 in the middle of the bottom edge", {On(480, 670, 320, 50)}, 0, 0},
        {"across, but clear of the edge", {On(0, 20, 1280, 50)}, 0, 0},
        {"loaded but hidden", {On(0, 0, 1280, 90, false)}, 0, 0},
        {"taller than the screen", {On(0, -5, 1280, 800)}, 720, 0},
    };
    // EXPECT does not stop the loop, so one run reports each failing case by its description.
    for (const Case& c : cases) {
        ads::NetworkSnapshot snap;
        snap.banners = c.banners;
        const ImGuiOverlay::HiddenRows rows = ImGuiOverlay::RowsUnderBanners(snap, 1280, 720);
        EXPECT_EQ(rows.top, c.top) << c.what;
        EXPECT_EQ(rows.bottom, c.bottom) << c.what;
    }
}

}  // namespace
}  // namespace gw::test
