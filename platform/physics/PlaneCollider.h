// PlaneCollider: endless flat ground through the object's position, facing the object's
// up axis. Always static: under a Rigidbody it still stays where its transform puts it.
#pragma once

#include "platform/physics/Collider.h"

namespace gw {

class PlaneCollider : public Collider {
    GW_TYPE(PlaneCollider)
public:
    ShapeDesc Shape() const override;

protected:
    bool MovesWithBody() const override { return false; }
};

}  // namespace gw
