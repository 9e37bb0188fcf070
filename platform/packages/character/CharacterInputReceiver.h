// CharacterInputReceiver: the walking and looking a character is asked for. The touch
// control canvas writes it (joystick, look area, keys, gamepad) while it drives this
// receiver; the character's walker and camera read it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class CharacterInputReceiver : public Component {
    GW_TYPE(CharacterInputReceiver)
public:
    Vec2 move{0, 0};  // x right, y forward; its length is at most 1
    Vec2 look{0, 0};  // degrees asked for this frame: x turns right, y looks up

    /// Sets the walk; a longer stick is shortened to length 1.
    void SetMove(const Vec2& value);
    void SetLook(const Vec2& degrees) { look = degrees; }
    /// Stands still and stops looking around.
    void Clear();
};

}  // namespace gw
