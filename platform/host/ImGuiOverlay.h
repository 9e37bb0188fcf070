// ImGuiOverlay: what the SDK stand-ins put on the screen, drawn with Dear ImGui over the
// game: the simulated ad network's banners and full-screen ads as labelled test ads,
// and the consent form while one waits for the player.
//
// Provides: each banner on screen as a box at its position and size, labelled
// "Test ad — banner" with its size; the full-screen ad over everything, labelled with
// its format, ad unit, time on screen and (rewarded formats) whether the reward is
// earned, with a Close button (CloseFullScreenAd) and a Visit advertiser button
// (ClickFullScreenAd); the consent form over that, with Accept and Decline (AnswerForm).
// The buttons take their own clicks through ImGui; what they ask for runs after the
// frame (RunActions), never in the middle of the game's presentation.
// Leaves out: banner clicks, creatives, animations, a privacy-options form.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

struct ImDrawList;

namespace gw {
namespace ads {
struct NetworkSnapshot;
struct FullScreenSnapshot;
}  // namespace ads

class ImGuiFonts;

class ImGuiOverlay {
public:
    // The consent form's texts, in English: the player's language table translates them.
    // (The test ads are the network's and stay as it sends them.)
    static constexpr const char* kConsentTitle = "Your privacy choices";
    static constexpr const char* kConsentBody =
        "Groundworks is free because it shows ads. Our ad partners may use data about how you use this "
        "device to choose ads that suit you. Accept to allow personalised ads; decline and you still see "
        "ads, only not personalised ones.";
    static constexpr const char* kAccept = "Accept";
    static constexpr const char* kDecline = "Decline";

    explicit ImGuiOverlay(const ImGuiFonts& fonts) : fonts_(fonts) {}

    /// Draws into the current ImGui frame: banners onto `background` (over the game's
    /// widgets), the full-screen ad and the consent form as one window above all.
    /// `frameSeconds` feeds the frame-rate counter, drawn bottom-right when shown.
    void Draw(ImDrawList& background, int width, int height, double frameSeconds = 0);
    void SetShowFps(bool show) { showFps_ = show; }
    /// True while a full-screen ad is up: its opaque page hides the whole game.
    static bool HidesScreen();
    /// The rows at the top and at the bottom of a `width` x `height` screen that the
    /// banners on it hide across its whole width (their boxes are opaque): nothing drawn
    /// under them shows. Banners that leave part of their rows open hide none of them.
    struct HiddenRows {
        int top = 0, bottom = 0;
    };
    static HiddenRows RowsUnderBanners(const ads::NetworkSnapshot& snap, int width, int height);
    static HiddenRows RowsUnderBanners(int width, int height);
    /// Carries out what the overlay's buttons were clicked for this frame.
    void RunActions();
    /// True when the last frame's overlay covers `point` (screen pixels): a press there
    /// is the overlay's, not the game's. A full-screen ad or a form covers everything;
    /// banners cover nothing.
    bool Covers(Vec2 point) const;
    /// Where a button was drawn in the last frame: "ad.close", "ad.visit",
    /// "consent.accept", "consent.decline". Nothing when it was not drawn.
    std::optional<Rect> ButtonRect(std::string_view name) const;

private:
    void DrawBanners(ImDrawList& list, const ads::NetworkSnapshot& snap);
    void DrawFullScreenAd(const ads::FullScreenSnapshot& ad, double now, int width, int height, bool buttons);
    void DrawConsentForm(int width, int height);
    bool Button(const char* name, const char* label, Vec2 at, Vec2 size, float pixels);

    void DrawFps(ImDrawList& list, int width, int height, double frameSeconds);

    const ImGuiFonts& fonts_;
    bool showFps_ = false;
    double fpsSeconds_ = 0;  // smoothed frame length
    std::vector<Rect> covered_;
    std::map<std::string, Rect, std::less<>> buttons_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace gw
