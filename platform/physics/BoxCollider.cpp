/*
 * Describes the box to the physics code by its edge lengths and registers `size`.
 */
#include "platform/physics/BoxCollider.h"

namespace gw {

ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

GW_REGISTER(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }

}  // namespace gw
