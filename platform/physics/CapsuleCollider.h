// CapsuleCollider: a capsule of `radius` and total `height` (caps included) along the
// object's x (0), y (1) or z (2) axis.
#pragma once

#include "platform/physics/Collider.h"

namespace gw {

class CapsuleCollider : public Collider {
    GW_TYPE(CapsuleCollider)
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, both caps included
    int direction = 1;    // 0 x, 1 y, 2 z

    ShapeDesc Shape() const override;
};

}  // namespace gw
