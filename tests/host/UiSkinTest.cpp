// The skin's type scale and palette: four sizes every text snaps to, and text colours
// that read on the grounds the screens put them on.
#include <gtest/gtest.h>

#include "platform/host/UiSkin.h"

namespace gw::test {
namespace {

TEST(UiSkinType, EverySizeSnapsToTheNearestOfFourSteps) {
    // The pairs 72 and 60, 48 and 40, 32 and 30 sit on either side of a change of step. Zero and
    // negative sizes take the smallest step.
    const std::pair<float, float> cases[] = {
        {110, skin::kTitle}, {80, skin::kTitle}, {72, skin::kTitle}, {60, skin::kHeading}, {48, skin::kHeading},
        {40, skin::kBody},   {36, skin::kBody},  {32, skin::kBody},  {30, skin::kCaption}, {14, skin::kCaption},
        {0, skin::kCaption}, {-5, skin::kCaption}};
    for (const auto& [units, step] : cases) EXPECT_EQ(skin::TypeSize(units), step) << units;
    // Strict order keeps the four steps distinct; the table above would still pass if two of them
    // were equal.
    EXPECT_GT(skin::kTitle, skin::kHeading);
    EXPECT_GT(skin::kHeading, skin::kBody);
    EXPECT_GT(skin::kBody, skin::kCaption);
}

TEST(UiSkinType, AOneLineTextShrinksToFitItsBoxDownToHalfItsSize) {
    EXPECT_EQ(skin::FitPixels(24, 100, 300), 24) << "\"Guest\" in a name box: as it is";
    EXPECT_EQ(skin::FitPixels(24, 300, 300), 24) << "exactly filling it";
    // 24 * 300 / 400 = 18.
    EXPECT_FLOAT_EQ(skin::FitPixels(24, 400, 300), 18) << "a long name: smaller, filling the box";
    // Filling the box would need 24 * 300 / 1000 = 7.2, so the floor of 12 applies and the text
    // stays wider than its box.
    EXPECT_EQ(skin::FitPixels(24, 1000, 300), 12) << "never below half: a name of the limit's widest letters";
    EXPECT_EQ(skin::FitPixels(24, 100, -5), 12) << "a box with no room";
    // A width of 0 fits a box of 0, so the size is kept and 0 / 0 must not decide it.
    EXPECT_EQ(skin::FitPixels(24, 0, 0), 24) << "no text";
}

TEST(UiSkinPalette, ContrastRatioMatchesTheKnownValues) {
    // White has luminance 1 and black 0, and 0.05 is added to both: 1.05 / 0.05 = 21.
    EXPECT_NEAR(skin::ContrastRatio(Color(1, 1, 1, 1), Color(0, 0, 0, 1)), 21.0f, 0.01f);
    EXPECT_NEAR(skin::ContrastRatio(Color(0, 0, 0, 1), Color(1, 1, 1, 1)), 21.0f, 0.01f) << "either order";
    EXPECT_NEAR(skin::ContrastRatio(Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 1)), 1.0f, 1e-4f);
    // Mid grey #777777 on white is the usual example just below 4.5:1.
    EXPECT_NEAR(skin::ContrastRatio(Color(0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1), Color(1, 1, 1, 1)), 4.48f, 0.01f);
}

TEST(UiSkinPalette, EveryTextOnItsGroundReads) {
    // The loop reads the palette's own table, so a pair added there is checked without a change
    // here.
    for (const skin::palette::Pair& pair : skin::palette::kPairs)
        EXPECT_GE(skin::ContrastRatio(pair.text, pair.ground), 4.5f) << pair.use;
}

}  // namespace
}  // namespace gw::test
