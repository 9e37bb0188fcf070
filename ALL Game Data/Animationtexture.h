// Animationtexture: slides the main texture of this object's own material, adding
// speed times frame time to an offset that keeps growing (water, a conveyor belt).
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class Animationtexture : public Script {
    GW_TYPE(Animationtexture)
public:
    Vec2 Animationspeed{-0.5f, 0.0f};  // UV units per second of game time (1 = one texture width)

    /// After every other script's Update, so the offset reflects the finished frame.
    void LateUpdate() override;

private:
    Vec2 uvOffset{0.0f, 0.0f};  // accumulated offset, never wrapped
};

}  // namespace groundworks
