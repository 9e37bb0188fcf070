/*
 * Checks where widgets land on the screen and which of them a point hits. Widgets are placed in
 * canvas units from the bottom-left, while ScreenRect and HitTest work in pixels from the
 * top-left, so the expected values flip y.
 */
#include "tests/ui/UiFixture.h"

namespace gw::test {
namespace {

using LayoutTest = UiFixture;

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In the
// top-right case the pivot lands at (1910, 1070), so the left edge is 1910 - 300 = 1610 and the
// top is 1080 - 1070 = 10.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // pixels from the top-left of a 1920 x 1080 screen
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheWidget) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1010, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 300}, {1610, 10, 300, 300}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
        {"stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 0, 1920, 120}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = world.CreateObject(c.what, &canvas->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        Rect r;
        ASSERT_TRUE(UiLayout::ScreenRect(world, o, r));
        EXPECT_EQ(r, c.screen);
    }
}

TEST_F(LayoutTest, CanvasScalesToTheScreenAndNestsInsideParents) {
    Screen::SetResolution(960, 540);  // half the reference in both directions
    GameObject& panel = Widget("Panel", 100, 100, 400, 400);
    GameObject& child = Widget("Child", 50, 50, 100, 100, &panel);
    Rect r;
    ASSERT_TRUE(UiLayout::ScreenRect(world, child, r));
    // The scale is 0.5. The child starts at 100 + 50 = 150 units, so 75 pixels, and its top edge
    // at 250 units is 125 pixels up.
    EXPECT_EQ(r, Rect(75, 540 - 125, 50, 50));
    EXPECT_EQ(UiLayout::HitTest(world, {80, 540 - 80}), nullptr) << "plain rects take no hits";
    panel.SetActive(false);
    EXPECT_FALSE(UiLayout::ScreenRect(world, child, r)) << "inactive widgets are not laid out";
}

TEST_F(LayoutTest, HigherSortingOrderCanvasIsOnTop) {
    GameObject& front = world.CreateObject("Front");
    front.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& top = Widget("Top", 0, 0, 500, 500, &front);
    top.AddComponent<Image>();
    Widget("Below", 0, 0, 500, 500).AddComponent<Image>();  // made later, on the lower canvas
    // The point is 80 pixels above the bottom edge, inside both squares.
    EXPECT_EQ(UiLayout::HitTest(world, {100, 1000}), &top);
    top.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiLayout::HitTest(world, {100, 1000})->name, "Below");
}

}  // namespace
}  // namespace gw::test
