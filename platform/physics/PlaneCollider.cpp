/*
 * Describes a plane by its kind alone, leaving the size fields at their defaults.
 */
#include "platform/physics/PlaneCollider.h"

namespace gw {

ShapeDesc PlaneCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Plane;
    return d;
}

GW_REGISTER(PlaneCollider) { type.Base<Collider>(); }

}  // namespace gw
