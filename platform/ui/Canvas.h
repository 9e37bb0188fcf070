// Canvas: the root of a screen of widgets. Widgets below it are laid out in canvas
// units of a reference resolution (1920 x 1080 unless set), scaled to the real screen;
// canvas units run from the bottom-left corner, y up. The player's UI scale enlarges or
// shrinks every canvas alike.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class Canvas : public Component {
    GW_TYPE(Canvas)
public:
    Vec2 referenceResolution{1920, 1080};  // canvas units the layout was made for
    float matchWidthOrHeight = 0.5f;       // 0: scale with the width, 1: with the height
    int sortingOrder = 0;                  // canvases draw in rising order; higher is on top

    /// Screen pixels per canvas unit on the current screen, the player's UI scale included.
    float scaleFactor() const;
    /// The player's scale over every canvas (1: as the screens were laid out), clamped
    /// to kMinUiScale..kMaxUiScale.
    static float uiScale();
    static void SetUiScale(float scale);
    static constexpr float kMinUiScale = 0.5f;
    static constexpr float kMaxUiScale = 2.0f;
    /// The canvas's own size in canvas units on the current screen.
    Vec2 size() const;
};

}  // namespace gw
