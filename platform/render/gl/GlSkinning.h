// Skinning on the card: the surface and shadow-map shaders have a variant for skinned
// meshes, which bends each vertex by the blend of its four joints' matrices (the frame's
// MeshDraw::joints) before the model matrix. A vertex whose weights are all 0 stays in
// the bind pose. A mesh with more joints than kMaxJoints is drawn in its bind pose.
#pragma once

#include <string>

#include "platform/render/Mesh.h"

namespace gw::gl::skinning {

// 48 mat4 uniforms: well inside the least that OpenGL 3.3 offers a vertex shader.
inline constexpr int kMaxJoints = int(Mesh::kMaxJoints);
static_assert(kMaxJoints == 48, "MAX_JOINTS below says the same");

// Declared in the variant, after the #version line; the shaders' main() reads skinMatrix().
inline constexpr const char* kDeclarations = R"(#define SKINNED
#define MAX_JOINTS 48
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uJoints[MAX_JOINTS];
mat4 skinMatrix() {
    float rest = 1.0 - (aWeights.x + aWeights.y + aWeights.z + aWeights.w);
    return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
           aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)] + rest * mat4(1.0);
}
)";

/// `vertexSource` (which opens with its #version line) as its skinned variant.
inline std::string Variant(const char* vertexSource) {
    std::string s(vertexSource);
    const size_t line = s.find('\n') + 1;
    return s.insert(line, kDeclarations);
}

}  // namespace gw::gl::skinning
