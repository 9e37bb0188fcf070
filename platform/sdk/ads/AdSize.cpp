/*
 * Converts pixels to dp and works out banner sizes from a screen's metrics. Adaptive sizes take
 * their height when they are made, while smart ones store no size and are measured against the
 * screen at each Resolve. Fixed sizes pass through unchanged.
 */
#include "platform/sdk/ads/AdSize.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdk/ads/Network.h"

namespace gw::ads {

namespace {

int ToDp(int pixels, float density) {
    // A density of zero or less would make the division meaningless, so pixels then count as dp.
    return density > 0 ? static_cast<int>(std::lround(pixels / density)) : pixels;
}

// Adaptive banners take about a sixth of the screen's height, within phone banner bounds.
int AdaptiveHeight(int screenHeightDp) {
    // A 1080-pixel side at density 3 is 360 dp, giving 54; 200 dp would give 30 and is raised to
    // 50.
    return std::clamp(static_cast<int>(std::lround(screenHeightDp * 0.15)), 50, 90);
}

int SmartHeight(int screenHeightDp) {
    if (screenHeightDp <= 400) return 32;
    if (screenHeightDp <= 720) return 50;
    return 90;
}

}  // namespace

ScreenMetrics DesktopScreen(int widthPixels, int heightPixels, float uiScale) {
    constexpr float kShortSideDp = 720.0f;
    // The floor of 1 keeps the density above zero for a window with no area. A 1920x1080 window at
    // scale 1 gets density 1.5.
    const float shortSide = float(std::max(1, std::min(widthPixels, heightPixels)));
    return {widthPixels, heightPixels, shortSide / kShortSideDp * (uiScale > 0 ? uiScale : 1.0f)};
}

int ScreenMetrics::WidthDp() const {
    return ToDp(widthPixels, density);
}
int ScreenMetrics::HeightDp() const {
    return ToDp(heightPixels, density);
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int widthDp) {
    return AnchoredAdaptive(widthDp, Network::Instance().Screen());
}

AdSize AdSize::AnchoredAdaptive(int widthDp, const ScreenMetrics& screen) {
    const int width = widthDp == FullWidth ? screen.WidthDp() : widthDp;
    return {width, AdaptiveHeight(screen.HeightDp()), AdSizeType::AnchoredAdaptive};
}

SizeDp AdSize::Resolve(const ScreenMetrics& screen) const {
    if (type == AdSizeType::Smart) return {screen.WidthDp(), SmartHeight(screen.HeightDp())};
    return {width, height};
}

std::string AdSize::Name() const {
    if (type == AdSizeType::Smart) return "SmartBanner";
    const std::string dims = std::to_string(width) + "x" + std::to_string(height);
    if (type == AdSizeType::AnchoredAdaptive) return "AnchoredAdaptive " + dims;
    if (*this == Banner) return "Banner";
    if (*this == MediumRectangle) return "MediumRectangle";
    return dims;
}

const char* PositionName(AdPosition position) {
    // Indexed by the enum's value, so the order must match AdPosition.
    static constexpr std::array<const char*, 7> kNames = {
        "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    return kNames[static_cast<std::size_t>(position)];
}

}  // namespace gw::ads
