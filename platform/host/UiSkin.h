// UiSkin: the one look every canvas is drawn in. Controls (buttons, press-and-hold
// controls, sliders' backs) are rounded, with a soft shadow and a light edge, and show
// their state: lighter under the mouse, darker and pressed in while held, greyed when
// not interactable. Panels and pictures are rounded with a shadow; full-screen
// backgrounds stay square. Light texts get a dark drop shadow so they read over the site.
#pragma once

#include <imgui.h>

#include "platform/render/Rect.h"

namespace gw::skin {

enum class Look { Plain, Panel, Control };
enum class State { Normal, Hovered, Pressed, Disabled };

/// How an image of this size on this screen is drawn: `control` for what the player works.
Look LookOf(const Rect& r, float screenWidth, float screenHeight, bool control, float alpha);

/// Draws an image's quad: `texture` (0: a plain colour) over uv 0..uvMax, tinted `colour`.
void DrawQuad(ImDrawList& list, const Rect& r, ImTextureID texture, ImVec2 uvMax, ImU32 colour, Look look,
              State state, float screenHeight);

/// A steering wheel in `r` turned by `turn` (-1 full left .. 1 full right, 135 degrees each way).
void DrawWheel(ImDrawList& list, const Rect& r, float turn, float alpha);

/// True when text of this colour gets a drop shadow.
bool ShadowsText(const ImVec4& colour);
/// The drop shadow's offset in pixels for text of this size.
float TextShadowOffset(float pixels);
constexpr ImU32 kTextShadow = IM_COL32(0, 0, 0, 150);

}  // namespace gw::skin
