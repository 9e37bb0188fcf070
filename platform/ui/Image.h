// Image: a sprite (or a plain colour without one) filling its widget's rectangle.
// fillAmount below 1 shows only the left part, for progress bars.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace gw {

class Image : public Component {
    GW_TYPE(Image)
public:
    Ref<Sprite> sprite;            // none: a plain rectangle of `color`
    Color color{1, 1, 1, 1};       // multiplies the sprite
    float fillAmount = 1.0f;       // 0..1 of the width shown, from the left
    bool raycastTarget = true;     // takes pointer hits (and blocks what lies below)
};

}  // namespace gw
