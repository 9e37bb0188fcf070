/*
 * Describes a ball from the current radius; the scene applies center and scale when placing it.
 */
#include "platform/physics/SphereCollider.h"

namespace gw {

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
    return d;
}

GW_REGISTER(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }

}  // namespace gw
