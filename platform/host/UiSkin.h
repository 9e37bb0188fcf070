// UiSkin: the one look every canvas is drawn in. Controls (buttons, press-and-hold
// controls, sliders' backs) are rounded, with a soft shadow and a light edge, and show
// their state: lighter under the mouse, darker and pressed in while held, greyed when
// not interactable. Panels and pictures are rounded with a shadow; full-screen
// backgrounds stay square. Light texts get a dark drop shadow so they read over the site.
// Type comes in four sizes (title, heading, body, caption): every text is drawn at the
// step nearest to the size its scene gives it. The palette holds the colours the skin
// draws in and the pairs the screens put text on, each pair readable (a contrast ratio
// of 4.5:1 or more).
#pragma once

#include <imgui.h>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace gw::skin {

// ---- Type scale (canvas units) ----
constexpr float kTitle = 88;    // a screen's name, the game's name
constexpr float kHeading = 56;  // the countdown, the speed, a panel's own line, big buttons
constexpr float kBody = 36;     // buttons, values, what a player reads in a panel
constexpr float kCaption = 26;  // labels under and on controls, small print
/// The step of the type scale nearest to `units` (as a ratio: 30 is a caption, 32 is body).
float TypeSize(float units);
/// The size a one-line text of `width` pixels at `pixels` is drawn at to fit `room` pixels:
/// as it is when it fits, else smaller, down to half its size (then it is clipped or spills).
float FitPixels(float pixels, float width, float room);

// ---- Palette (sRGB, 0..1) ----
namespace palette {
inline constexpr Color kInk{0.10f, 0.10f, 0.10f, 1};         // dark text on light or accent grounds
inline constexpr Color kPaper{1, 1, 1, 1};                    // light text on dark grounds
inline constexpr Color kQuiet{0.86f, 0.88f, 0.91f, 1};       // secondary light text
inline constexpr Color kAccent{0.95f, 0.62f, 0.10f, 1};      // buttons
inline constexpr Color kGold{0.98f, 0.72f, 0.12f, 1};        // cash, keys, the slider's fill
inline constexpr Color kGo{0.30f, 0.80f, 0.35f, 1};          // the gas pedal, a rewarded ad
inline constexpr Color kStop{0.82f, 0.25f, 0.19f, 1};        // the brake, a failure
inline constexpr Color kDone{0.08f, 0.45f, 0.18f, 1};        // a completed level's tick
inline constexpr Color kPanel{0.05f, 0.07f, 0.10f, 1};       // panels and full-screen grounds
inline constexpr Color kVeil{0.06f, 0.07f, 0.09f, 1};        // a locked card, a badge
inline constexpr Color kSteel{0.19f, 0.23f, 0.27f, 1};       // the arm's buttons, the wheel's ground
inline constexpr Color kField{0.96f, 0.96f, 0.96f, 1};       // an input field's ground
inline constexpr Color kFieldText{0.12f, 0.12f, 0.14f, 1};   // what is typed in it
inline constexpr Color kHandle{0.96f, 0.96f, 0.96f, 1};      // a slider's handle
inline constexpr Color kWheelRim{0.12f, 0.13f, 0.15f, 1};    // the steering wheel

struct Pair {
    const char* use;
    Color text;
    Color ground;
};
/// Every text-on-ground pair the screens use.
inline constexpr Pair kPairs[] = {
    {"label on a button", kInk, kAccent},      {"label on the gas pedal", kInk, kGo},
    {"label on the brake", kPaper, kStop},     {"text on a panel", kPaper, kPanel},
    {"quiet text on a panel", kQuiet, kPanel}, {"cash on a panel", kGold, kPanel},
    {"label on an arm button", kPaper, kSteel}, {"key on an arm button", kGold, kSteel},
    {"number on a card's badge", kPaper, kVeil}, {"tick on a completed card", kPaper, kDone},
    {"typed name in its field", kFieldText, kField},
};
}  // namespace palette

/// WCAG's contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(const Color& a, const Color& b);

enum class Look { Plain, Panel, Picture, Control };  // Picture: a panel's shadow, corners barely rounded
enum class State { Normal, Hovered, Pressed, Disabled };

/// How an image of this size on this screen is drawn: `control` for what the player works.
Look LookOf(const Rect& r, float screenWidth, float screenHeight, bool control, float alpha);
/// The look of a picture (a textured image) drawn where `look` was chosen: a see-through
/// picture keeps its own outline (no rounding, no shadow), an opaque one is a Picture.
Look PictureLook(Look look, bool opaque);

/// Draws an image's quad: `texture` (0: a plain colour) over uv 0..uvMax, tinted `colour`;
/// `opaquePicture` when every pixel of the texture is opaque (its shadow then need not be
/// filled where the quad covers it).
void DrawQuad(ImDrawList& list, const Rect& r, ImTextureID texture, ImVec2 uvMax, ImU32 colour, Look look,
              State state, float screenHeight, bool opaquePicture);

/// A steering wheel in `r` turned by `turn` (-1 full left .. 1 full right, 135 degrees each way).
void DrawWheel(ImDrawList& list, const Rect& r, float turn, float alpha);

/// True when text of this colour gets a drop shadow.
bool ShadowsText(const ImVec4& colour);
/// The drop shadow's offset in pixels for text of this size.
float TextShadowOffset(float pixels);
constexpr ImU32 kTextShadow = IM_COL32(0, 0, 0, 150);

/// An ImGui colour of a palette colour at `alpha`.
ImU32 ToU32(const Color& c, float alpha = 1);

}  // namespace gw::skin
