#include "platform/host/UiSkin.h"

#include <algorithm>
#include <cmath>

namespace gw::skin {
namespace {

constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 90);
constexpr ImU32 kEdge = IM_COL32(255, 255, 255, 70);
constexpr ImU32 kHoverLight = IM_COL32(255, 255, 255, 40);
constexpr ImU32 kPressShade = IM_COL32(0, 0, 0, 60);
constexpr ImU32 kDisabledVeil = IM_COL32(60, 64, 70, 150);

float Rounding(const Rect& r, Look look, float screenHeight) {
    if (look == Look::Plain) return 0;
    const float most = screenHeight * (look == Look::Control ? 0.022f : look == Look::Picture ? 0.006f : 0.03f);
    return std::min(most, std::min(r.width, r.height) * 0.5f);
}

// Linear light of one sRGB channel.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

}  // namespace

float TypeSize(float units) {
    static constexpr float kSteps[] = {kCaption, kBody, kHeading, kTitle};
    float best = kSteps[0];
    for (float step : kSteps)  // nearest as a ratio: the boundaries lie at the steps' geometric means
        if (units > 0 && std::abs(std::log(units / step)) < std::abs(std::log(units / best))) best = step;
    return best;
}

float FitPixels(float pixels, float width, float room) {
    if (width <= room || width <= 0) return pixels;
    return std::max(pixels * std::max(room, 0.0f) / width, pixels * 0.5f);
}

float ContrastRatio(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ImU32 ToU32(const Color& c, float alpha) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }

Look LookOf(const Rect& r, float screenWidth, float screenHeight, bool control, float alpha) {
    if (control) return Look::Control;
    // Full-screen backgrounds and bars from edge to edge (the cut-scenes' letterbox) stay square.
    const bool fullScreen = r.width >= screenWidth * 0.9f && r.height >= screenHeight * 0.9f;
    const bool edgeToEdge = r.width >= screenWidth * 0.99f || r.height >= screenHeight * 0.99f;
    const bool large = std::min(r.width, r.height) >= screenHeight * 0.06f;
    return !fullScreen && !edgeToEdge && large && alpha >= 0.9f ? Look::Panel : Look::Plain;
}

Look PictureLook(Look look, bool opaque) {
    if (look != Look::Panel) return look;
    return opaque ? Look::Picture : Look::Plain;
}

void DrawQuad(ImDrawList& list, const Rect& r, ImTextureID texture, ImVec2 uvMax, ImU32 colour, Look look,
              State state, float screenHeight, bool opaquePicture) {
    const float rounding = Rounding(r, look, screenHeight);
    const float lift = look == Look::Plain ? 0 : std::max(2.0f, screenHeight * 0.005f);
    const float sink = state == State::Pressed ? lift * 0.6f : 0;  // a held control sits lower
    const ImVec2 p0(r.x, r.y + sink), p1(r.x + r.width * uvMax.x, r.yMax() + sink);
    if (look != Look::Plain && state != State::Disabled) {
        const ImVec2 s0(p0.x + lift * 0.3f, p0.y + lift), s1(p1.x + lift * 0.3f, p1.y + lift - sink);
        const bool covered = (colour & IM_COL32_A_MASK) == IM_COL32_A_MASK && (!texture || opaquePicture);
        if (covered && p1.x - p0.x > 4 * rounding + 4 && p1.y - p0.y > 4 * rounding + 4) {
            // Under an opaque quad only its bottom and right edges' strips show, with the
            // corners its rounding leaves: the shadow is filled there alone, not under it all.
            // Whole pixels where the two strips meet (a clip rectangle is cut to whole pixels),
            // and room to spare outside, where the shape's own edge ends the fill.
            const float splitX = std::floor(p1.x - rounding - 1), splitY = std::floor(p1.y - rounding - 1);
            const ImVec2 outer(std::ceil(s1.x) + 3, std::ceil(s1.y) + 3);
            list.PushClipRect(ImVec2(std::floor(p0.x) - 1, splitY), outer, true);
            list.AddRectFilled(s0, s1, kShadow, rounding);
            list.PopClipRect();
            list.PushClipRect(ImVec2(splitX, std::floor(p0.y) - 1), ImVec2(outer.x, splitY), true);
            list.AddRectFilled(s0, s1, kShadow, rounding);
            list.PopClipRect();
        } else {
            list.AddRectFilled(s0, s1, kShadow, rounding);
        }
    }
    if (texture) list.AddImageRounded(texture, p0, p1, ImVec2(0, 0), uvMax, colour, rounding);
    else list.AddRectFilled(p0, p1, colour, rounding);
    if (look != Look::Control) return;
    list.AddRect(p0, p1, kEdge, rounding, 0, std::max(1.0f, screenHeight * 0.002f));
    if (state == State::Hovered) list.AddRectFilled(p0, p1, kHoverLight, rounding);
    if (state == State::Pressed) list.AddRectFilled(p0, p1, kPressShade, rounding);
    if (state == State::Disabled) list.AddRectFilled(p0, p1, kDisabledVeil, rounding);
}

void DrawWheel(ImDrawList& list, const Rect& r, float turn, float alpha) {
    const ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float radius = std::min(r.width, r.height) * 0.42f;
    const float thick = radius * 0.16f;
    const ImU32 rim = ToU32(palette::kWheelRim, alpha);
    const ImU32 grip = ToU32(palette::kGold, alpha);
    const float angle = turn * 2.356f;  // radians; 0 is upright
    list.AddCircle(ImVec2(c.x + 2, c.y + 3), radius, kShadow, 48, thick);
    list.AddCircle(c, radius, rim, 48, thick);
    // Three spokes, the top mark in the grip colour so the turn reads at a glance.
    for (float spoke : {0.0f, 2.094f, -2.094f}) {
        const float a = angle + spoke + 3.1416f;
        list.AddLine(c, ImVec2(c.x + std::sin(a) * radius, c.y - std::cos(a) * radius), rim, thick * 0.8f);
    }
    list.AddCircleFilled(c, radius * 0.22f, rim, 24);
    const ImVec2 top(c.x + std::sin(angle) * radius, c.y - std::cos(angle) * radius);
    list.AddCircleFilled(top, thick * 0.9f, grip, 16);
}

bool ShadowsText(const ImVec4& c) { return c.w > 0.5f && 0.3f * c.x + 0.59f * c.y + 0.11f * c.z > 0.6f; }

float TextShadowOffset(float pixels) { return std::max(1.0f, pixels * 0.05f); }

}  // namespace gw::skin
