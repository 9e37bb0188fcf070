/*
 * Places a mesh in the world and registers the component's fields.
 */
#include "platform/render/MeshFilter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

glm::mat4 MeshFilter::ModelMatrix() const {
    // The scale stands on the right, so it acts on the vertices before the object's transform.
    return transform().localToWorldMatrix() * glm::scale(glm::mat4(1), size);
}

GW_REGISTER(MeshFilter) {
    type.Field("mesh", &MeshFilter::mesh).Field("size", &MeshFilter::size).Field("color", &MeshFilter::color);
}

}  // namespace gw
