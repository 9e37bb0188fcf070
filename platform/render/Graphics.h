// Immediate-mode texture drawing, called from OnGUI. Rectangles are in GUI pixels:
// origin at the top-left corner of the screen, y growing downwards. The draws of a
// frame go to the render backend at the end of the frame (recorded when headless).
#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace gw {

class Graphics {
public:
    /// Draws `texture` into `screenRect` through `material` (none: plain). Throws
    /// MissingReference when the texture handle is empty.
    static void DrawTexture(const Rect& screenRect, const Ref<Texture>& texture, const Ref<Material>& material = {});
};

class GUI {
public:
    /// Draws `texture` stretched over `rect`. Throws MissingReference when it is empty.
    static void DrawTexture(const Rect& rect, const Ref<Texture>& texture);
};

}  // namespace gw
