/*
 * Describes the capsule by radius, total height and axis, passing the fields on unchecked, and
 * registers them beside the Collider base.
 */
#include "platform/physics/CapsuleCollider.h"

namespace gw {

ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

GW_REGISTER(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace gw
