/*
 * Describes the character as a capsule fixed upright on the y axis (direction 1); stepOffset and
 * slopeLimit are registered as fields but play no part in the shape.
 */
#include "platform/physics/CharacterController.h"

namespace gw {

ShapeDesc CharacterController::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = 1;
    return d;
}

GW_REGISTER(CharacterController) {
    type.Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

}  // namespace gw
