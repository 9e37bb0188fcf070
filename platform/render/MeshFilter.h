// MeshFilter: which mesh its object's renderer draws, its size and its colour.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace gw {

class MeshFilter : public Component {
    GW_TYPE(MeshFilter)
public:
    Ref<Mesh> mesh;               // a primitive by name ("Cube", "Sphere", ...)
    Vec3 size{1, 1, 1};           // scales the mesh only, not the object's children
    Color color{1, 1, 1, 1};      // multiplies the material's colour

    /// Mesh space to world space: the object's transform, then `size`.
    glm::mat4 ModelMatrix() const;
};

}  // namespace gw
