/*
 * Paints the ad network's state and the consent form in one pass per frame. Draw takes a single
 * network snapshot, puts banners and the frame rate straight into the background list, then opens
 * one borderless window for the full-screen ad and the form. The same pass rebuilds covered_ and
 * buttons_, so Covers and ButtonRect answer for the latest Draw. A click only queues a closure in
 * actions_, and nothing reaches the network or the consent service until RunActions is called.
 */
#include "platform/host/ImGuiOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/host/ImGuiFonts.h"
#include "platform/scene/Language.h"
#include "platform/sdk/ads/Network.h"
#include "platform/sdk/consent/ConsentService.h"

namespace gw {
namespace {

constexpr ImU32 kBannerFill = IM_COL32(246, 246, 240, 255);
constexpr ImU32 kBannerEdge = IM_COL32(120, 120, 110, 255);
constexpr ImU32 kBannerInk = IM_COL32(40, 40, 40, 255);
constexpr ImU32 kAdBackground = IM_COL32(24, 30, 38, 255);
constexpr ImU32 kAdInk = IM_COL32(236, 240, 244, 255);
constexpr ImU32 kAdQuiet = IM_COL32(160, 172, 184, 255);
constexpr ImU32 kDim = IM_COL32(0, 0, 0, 150);
constexpr ImU32 kPanel = IM_COL32(250, 250, 252, 255);
constexpr ImU32 kPanelInk = IM_COL32(30, 32, 36, 255);

void CentredText(ImDrawList& list, ImFont* font, float pixels, float centreX, float y, ImU32 colour,
                 const std::string& text) {
    // An unlimited width and a wrap width of 0 measure the text as one unwrapped line. The
    // position is rounded to whole pixels so the glyphs are not smeared between two.
    const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str()).x;
    list.AddText(font, pixels, ImVec2(std::round(centreX - w * 0.5f), std::round(y)), colour, text.c_str());
}

// Whole seconds, rounded down and never negative: 4.9 gives "4 s" and -0.2 gives "0 s".
std::string Seconds(double s) { return std::to_string(static_cast<long long>(std::floor(std::max(0.0, s)))) + " s"; }

}  // namespace

void ImGuiOverlay::Draw(ImDrawList& background, int width, int height, double frameSeconds) {
    // Both records are emptied before the early return below, so a closed ad or form leaves no
    // stale area or button behind.
    covered_.clear();
    buttons_.clear();
    const ads::NetworkSnapshot snap = ads::Network::Instance().Snapshot();
    DrawBanners(background, snap);
    DrawFps(background, width, height, frameSeconds);
    const bool form = consent::ConsentService::Instance().Pending().has_value();
    if (!snap.fullScreen && !form) return;

    covered_.push_back(Rect(0, 0, float(width), float(height)));
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(float(width), float(height)));
    // The style is pushed before Begin because Begin reads the window's padding, border and
    // rounding. Four variables and one colour go on the stacks here, and the pops after End must
    // match those counts.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6);
    // An ad gets an opaque page. A form on its own gets a transparent window, so the game stays
    // visible under the form's dimming.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, snap.fullScreen ? kAdBackground : IM_COL32(0, 0, 0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("##sdk-overlay", nullptr, flags)) {
        // A form waiting for the player lies over the ad; the ad's buttons wait for it.
        if (snap.fullScreen) DrawFullScreenAd(*snap.fullScreen, snap.now, width, height, !form);
        // Drawn after the ad into the same window, which is what puts the form on top.
        if (form) DrawConsentForm(width, height);
    }
    // ImGui requires End after every Begin, whatever Begin returned, so it stays outside the if.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
}

void ImGuiOverlay::DrawFps(ImDrawList& list, int width, int height, double frameSeconds) {
    // The first positive frame time seeds the average, and each later one moves it by 5 percent:
    // an average of 0.016 s and a frame of 0.036 s give 0.017 s, shown as 59 fps. This runs even
    // while the counter is hidden, so switching it on shows a settled figure.
    if (frameSeconds > 0) fpsSeconds_ = fpsSeconds_ <= 0 ? frameSeconds : fpsSeconds_ * 0.95 + frameSeconds * 0.05;
    if (!showFps_ || fpsSeconds_ <= 0) return;
    const std::string text = std::to_string(static_cast<int>(std::lround(1.0 / fpsSeconds_))) + " fps";
    const float pixels = std::max(14.0f, float(height) * 0.026f);
    ImFont* font = fonts_.For(pixels);
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str());
    // Anchored by the text's own size. The margins are at least 8.4 and 5.6 pixels, more than the
    // 6 and 3 the dark box adds around the text, so the box stays on the screen.
    const ImVec2 at(float(width) - size.x - pixels * 0.6f, float(height) - size.y - pixels * 0.4f);
    list.AddRectFilled(ImVec2(at.x - 6, at.y - 3), ImVec2(at.x + size.x + 6, at.y + size.y + 3), kDim, 6);
    list.AddText(font, pixels, at, kAdInk, text.c_str());
}

// Takes a fresh snapshot, so it answers for this moment and not for the last Draw.
bool ImGuiOverlay::HidesScreen() { return ads::Network::Instance().Snapshot().fullScreen.has_value(); }

// Repeats over all banners because their order is not known: with boxes at rows 50 to 100 and 0 to
// 50, in that order, the first pass reaches only 50 and the second reaches 100. Each growth
// enlarges a band that cannot pass the screen's height, so the loop ends.
ImGuiOverlay::HiddenRows ImGuiOverlay::RowsUnderBanners(const ads::NetworkSnapshot& snap, int width, int height) {
    HiddenRows rows;
    // Banners stacked against an edge hide their rows together: grow each edge's band
    // until no banner adds to it.
    for (bool grown = true; grown;) {
        grown = false;
        for (const ads::BannerSnapshot& b : snap.banners) {
            if (!b.onScreen || b.xPixels > 0 || b.xPixels + b.widthPixels < width || b.heightPixels <= 0) continue;
            // Cut to the screen: a banner at -10 with height 60 counts as rows 0 to 50. One wholly
            // outside the screen fails both tests below.
            const int from = std::max(b.yPixels, 0), to = std::min(b.yPixels + b.heightPixels, height);
            // Touching the band is enough to extend it, but a gap of one row stops it, since the
            // game shows through there.
            if (from <= rows.top && to > rows.top) rows.top = to, grown = true;
            if (to >= height - rows.bottom && from < height - rows.bottom) rows.bottom = height - from, grown = true;
        }
    }
    // A banner as tall as the screen fills both bands. Taking the top's rows off the bottom keeps
    // their sum within the height.
    rows.bottom = std::min(rows.bottom, height - rows.top);
    return rows;
}

ImGuiOverlay::HiddenRows ImGuiOverlay::RowsUnderBanners(int width, int height) {
    return RowsUnderBanners(ads::Network::Instance().Snapshot(), width, height);
}

void ImGuiOverlay::DrawBanners(ImDrawList& list, const ads::NetworkSnapshot& snap) {
    for (const ads::BannerSnapshot& b : snap.banners) {
        if (!b.onScreen || b.widthPixels <= 0 || b.heightPixels <= 0) continue;
        // A banner takes no pointer events: the screens keep their controls clear of it,
        // and a press that lands on one is the game's.
        const Rect r(float(b.xPixels), float(b.yPixels), float(b.widthPixels), float(b.heightPixels));
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), kBannerFill);
        list.AddRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), kBannerEdge, 0, 0, 2.0f);
        // The label fits the banner's width as well as its height.
        const std::string size = b.sizeName + "  " + std::to_string(b.sizeDp.width) + " x " + std::to_string(b.sizeDp.height) + " dp";
        // A box 50 pixels high starts with a title of 15. Each text that is wider than 90 percent
        // of the box then shrinks the title in proportion: in a box 320 wide, a text measuring 360
        // takes 15 down to 12. The second text is measured with the title already reduced, and the
        // lower bound of 10 is not applied again.
        float title = std::clamp(r.height * 0.3f, 10.0f, 40.0f);
        for (const auto& [text, share] : {std::pair<const char*, float>{"Test ad — banner", 1.0f}, {size.c_str(), 0.7f}}) {
            const float w = fonts_.For(title * share)->CalcTextSizeA(title * share, FLT_MAX, 0, text).x;
            if (w > r.width * 0.9f) title *= r.width * 0.9f / w;
        }
        const float small = title * 0.7f;
        // Centres the two lines as one block, counting the smaller line at 1.2 times its size.
        const float top = r.y + (r.height - title - small * 1.2f) * 0.5f;
        CentredText(list, fonts_.For(title), title, r.x + r.width * 0.5f, top, kBannerInk, "Test ad — banner");
        CentredText(list, fonts_.For(small), small, r.x + r.width * 0.5f, top + title * 1.1f, kBannerInk, size);
    }
}

void ImGuiOverlay::DrawFullScreenAd(const ads::FullScreenSnapshot& ad, double now, int width, int height,
                                    bool buttons) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float w = float(width), h = float(height);
    const float title = std::max(18.0f, h * 0.075f);
    const float body = std::max(12.0f, h * 0.034f);
    const float cx = w * 0.5f;
    float y = h * 0.28f;
    CentredText(list, fonts_.For(title), title, cx, y, kAdInk, "Test ad — " + std::string(ads::FormatName(ad.format)));
    y += title * 1.6f;
    // Captures y by reference, so each call moves the next line down and an omitted line leaves no
    // gap.
    auto line = [&](const std::string& text, ImU32 colour) {
        CentredText(list, fonts_.For(body), body, cx, y, colour, text);
        y += body * 1.5f;
    };
    line("Ad unit " + ad.adUnitId, kAdQuiet);
    if (!ad.responseId.empty()) line("Response " + ad.responseId, kAdQuiet);
    line("On screen for " + Seconds(now - ad.shownAt), kAdInk);
    // Shown at 10 with a length of 30, at time 25.5 the ad has been up "15 s" and closes in "14
    // s".
    if (ad.closesByItself) line("Closes by itself in " + Seconds(ad.shownAt + ad.showLength - now), kAdInk);
    if (ad.rewarded) line(ad.rewardEarned ? "Reward earned" : "Watch to the end to earn the reward", kAdInk);
    // Without this the ad could be clicked through the form. The buttons are not submitted at all,
    // so ButtonRect finds none either.
    if (!buttons) return;

    const float pixels = std::max(14.0f, h * 0.036f);
    const Vec2 closeSize(pixels * 5.0f, pixels * 2.0f);
    // The closure captures nothing, so it does not depend on this frame's snapshot still existing
    // when it runs.
    if (Button("ad.close", "Close", Vec2(w - closeSize.x - pixels, pixels), closeSize, pixels))
        actions_.push_back([] { ads::Network::Instance().CloseFullScreenAd(); });
    const Vec2 visitSize(pixels * 10.0f, pixels * 2.2f);
    if (Button("ad.visit", "Visit advertiser", Vec2(cx - visitSize.x * 0.5f, h * 0.78f), visitSize, pixels))
        actions_.push_back([] { ads::Network::Instance().ClickFullScreenAd(); });
}

void ImGuiOverlay::DrawConsentForm(int width, int height) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float w = float(width), h = float(height);
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), kDim);
    // Half the panel's width is the smaller of 38 percent of the screen's width and 75 percent of
    // its height, so it does not stretch on wide screens: 1920 x 1080 gives 729.6, while 2400 x
    // 1080 stops at 810.
    const Rect panel(w * 0.5f - std::min(w * 0.38f, h * 0.75f), h * 0.2f, 2 * std::min(w * 0.38f, h * 0.75f), h * 0.6f);
    list.AddRectFilled(ImVec2(panel.x, panel.y), ImVec2(panel.xMax(), panel.yMax()), kPanel, 12);
    const float title = std::max(16.0f, h * 0.05f);
    const float body = std::max(12.0f, h * 0.036f);
    const float pad = panel.width * 0.07f;
    CentredText(list, fonts_.For(title), title, panel.x + panel.width * 0.5f, panel.y + pad * 0.6f, kPanelInk,
                Language::Shown(kConsentTitle));
    const std::string text = Language::Shown(kConsentBody);
    // The last argument is the wrap width, which keeps the long text inside the panel's padding on
    // both sides.
    list.AddText(fonts_.For(body), body, ImVec2(panel.x + pad, panel.y + pad * 0.6f + title * 1.7f), kPanelInk, text.c_str(),
                 nullptr, panel.width - 2 * pad);

    const float pixels = std::max(14.0f, h * 0.036f);
    // Three pads, at the left, between the buttons and at the right, are taken off before the rest
    // is halved.
    const Vec2 size((panel.width - 3 * pad) * 0.5f, pixels * 2.2f);
    const float by = panel.yMax() - pad * 0.6f - size.y;
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(40, 130, 70, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(50, 150, 85, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(30, 110, 60, 255));
    if (Button("consent.accept", Language::Shown(kAccept).c_str(), Vec2(panel.x + pad, by), size, pixels))
        actions_.push_back([] { consent::ConsentService::Instance().AnswerForm(true); });
    // Accept's three colours come off before Decline pushes its own, so neither button affects the
    // other or what is drawn later.
    ImGui::PopStyleColor(3);
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(96, 102, 110, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(112, 118, 126, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(80, 86, 94, 255));
    if (Button("consent.decline", Language::Shown(kDecline).c_str(), Vec2(panel.xMax() - pad - size.x, by), size, pixels))
        actions_.push_back([] { consent::ConsentService::Instance().AnswerForm(false); });
    ImGui::PopStyleColor(3);
}

// Submits one ImGui button at a fixed place in the current window, records where it landed and
// tells whether it was clicked this frame.
bool ImGuiOverlay::Button(const char* name, const char* label, Vec2 at, Vec2 size, float pixels) {
    ImFont* font = fonts_.For(pixels);
    ImGui::PushFont(font);
    // Scales the font from its own size to the wanted one: a font of size 32 asked for 40 gets
    // 1.25. The scale belongs to the window and would outlast this call, so it is set back to 1
    // below.
    ImGui::SetWindowFontScale(pixels / font->FontSize);
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y));
    // The fixed name is part of the id, so two buttons stay distinct even if their translated
    // labels are equal.
    ImGui::PushID(name);
    const bool clicked = ImGui::Button(label, ImVec2(size.x, size.y));
    ImGui::PopID();
    // These report the last item submitted, so they must be read before another one follows.
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    buttons_[name] = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    return clicked;
}

void ImGuiOverlay::RunActions() {
    std::vector<std::function<void()>> actions;
    // The queue is emptied before anything runs, so each click is carried out once and an action
    // that queues another does not disturb the loop.
    actions.swap(actions_);
    for (auto& a : actions) a();
}

bool ImGuiOverlay::Covers(Vec2 point) const {
    return std::any_of(covered_.begin(), covered_.end(), [&](const Rect& r) { return r.Contains(point); });
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// rectangle is returned as a copy, so a later Draw cannot change it.
std::optional<Rect> ImGuiOverlay::ButtonRect(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return std::nullopt;
    return it->second;
}

}  // namespace gw
