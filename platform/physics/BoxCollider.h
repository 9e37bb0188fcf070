// BoxCollider: a box of `size` around `center`, scaled with its object.
#pragma once

#include "platform/physics/Collider.h"

namespace gw {

class BoxCollider : public Collider {
    GW_TYPE(BoxCollider)
public:
    Vec3 size{1, 1, 1};  // edge lengths, metres

    ShapeDesc Shape() const override;
};

}  // namespace gw
