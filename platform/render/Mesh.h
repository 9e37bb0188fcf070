// Mesh: triangles built from a primitive shape. Scenes name meshes by their shape.
// Sizes, centred on the origin: Cube 1 x 1 x 1; Sphere 1 across; Cylinder and Capsule
// 1 across and 2 tall (along y); Plane 1 x 1 on x-z facing up; Quad 1 x 1 on x-y
// facing -z. Triangles wind so that (b - a) x (c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/FieldKinds.h"

namespace gw {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

inline constexpr EnumName<PrimitiveType> kPrimitiveNames[] = {
    {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere},
    {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule},
    {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad},
};

class Mesh : public Asset {
    GW_ASSET(Mesh)
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    std::vector<Vec3> positions;   // metres
    std::vector<Vec3> normals;     // unit length, one per position
    std::vector<Vec2> uvs;         // one per position
    std::vector<uint32_t> indices; // three per triangle
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
    /// Parts drawn each with its own material (the renderer's list, in order; the last
    /// material serves the parts past its end), as index ranges; none: one part, all of it.
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<Part> parts;
    /// A skinned mesh (a model's): per position the four joints that move it (indices
    /// into its renderer's bones) and their weights, summing to 1; and per joint the
    /// matrix from the mesh's space to the joint's space in the bind pose. Empty: rigid.
    std::vector<glm::u16vec4> joints;
    std::vector<Vec4> weights;
    std::vector<glm::mat4> bindPoses;
    bool skinned() const { return !weights.empty(); }
    /// The most joints a skin may have to be drawn bent (more: drawn in its bind pose).
    static constexpr size_t kMaxJoints = 48;

    /// The shared mesh of a primitive.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    /// The mesh of that name: one given to Register (a model's), or a shape ("Cube",
    /// "Sphere", ...; "Box" is the cube); null when neither.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    /// Makes `mesh` findable under `name` (replacing one of that name).
    static void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
};

/// The smallest box round `positions`, as its lowest and highest corners (both zero when
/// there are none).
std::pair<Vec3, Vec3> BoundsOf(const std::vector<Vec3>& positions);

template <>
struct FieldTraits<PrimitiveType> : NamedEnumTraits<PrimitiveType, kPrimitiveNames> {};

}  // namespace gw
