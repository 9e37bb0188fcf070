// AdSize and AdPosition: how big a banner is (in dp) and where on screen it sits, worked
// out against the simulated phone's screen (ScreenMetrics).
#pragma once

#include <string>

namespace gw::ads {

/// The simulated phone's screen. The windowed host sets it to its window.
struct ScreenMetrics {
    int widthPixels = 1920;  // landscape phone by default
    int heightPixels = 1080;
    float density = 3.0f;  // pixels per dp
    int WidthDp() const;
    int HeightDp() const;
    bool Landscape() const { return widthPixels >= heightPixels; }
};

/// A desktop window as the network's screen: its shorter side is 720 dp, so a medium
/// rectangle is about 300x250 pixels in a 1280x720 window and grows and shrinks with it.
/// The player's UI scale scales the density as a phone's display size does, so banners
/// keep their size beside the game's widgets.
ScreenMetrics DesktopScreen(int widthPixels, int heightPixels, float uiScale = 1.0f);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdSizeType { Fixed, AnchoredAdaptive, Smart };

struct SizeDp {
    int width = 0;
    int height = 0;
    bool operator==(const SizeDp&) const = default;
};

struct AdSize {
    int width = 0;   // dp; for Smart, resolved against the screen when drawn
    int height = 0;  // dp
    AdSizeType type = AdSizeType::Fixed;

    /// Pass as a width to mean the whole screen width.
    static constexpr int FullWidth = -1;

    static const AdSize Banner;           // 320x50
    static const AdSize MediumRectangle;  // 300x250
    static const AdSize IABBanner;        // 468x60
    static const AdSize Leaderboard;      // 728x90
    static const AdSize SmartBanner;      // screen width, 32/50/90 high by screen height

    /// The anchored adaptive size for the screen's orientation now, `widthDp` wide (or
    /// FullWidth). Ask again after a rotation: the size is fixed when asked.
    static AdSize CurrentOrientationAnchoredAdaptive(int widthDp);
    /// The same against a given screen.
    static AdSize AnchoredAdaptive(int widthDp, const ScreenMetrics& screen);

    /// Width and height in dp on `screen`.
    SizeDp Resolve(const ScreenMetrics& screen) const;
    /// "Banner", "MediumRectangle", "SmartBanner", "AnchoredAdaptive 640x54" or "468x60".
    std::string Name() const;
    bool operator==(const AdSize&) const = default;
};

inline constexpr AdSize AdSize::Banner{320, 50, AdSizeType::Fixed};
inline constexpr AdSize AdSize::MediumRectangle{300, 250, AdSizeType::Fixed};
inline constexpr AdSize AdSize::IABBanner{468, 60, AdSizeType::Fixed};
inline constexpr AdSize AdSize::Leaderboard{728, 90, AdSizeType::Fixed};
inline constexpr AdSize AdSize::SmartBanner{0, 0, AdSizeType::Smart};

/// "Top", "Bottom", "TopLeft", ...
const char* PositionName(AdPosition position);

}  // namespace gw::ads
