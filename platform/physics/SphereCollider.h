// SphereCollider: a ball of `radius` around `center`; the largest scale axis scales it.
#pragma once

#include "platform/physics/Collider.h"

namespace gw {

class SphereCollider : public Collider {
    GW_TYPE(SphereCollider)
public:
    float radius = 0.5f;  // metres

    ShapeDesc Shape() const override;
};

}  // namespace gw
