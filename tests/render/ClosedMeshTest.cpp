// Which meshes wrap a solid all round: the renderer skips their far faces, so a mesh
// called closed that is not would show holes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/ClosedMesh.h"

namespace gw::test {
namespace {

Mesh Shape(PrimitiveType type) { return *Mesh::Primitive(type); }

// `mesh` with its first triangle taken out.
Mesh WithoutFirstTriangle(Mesh mesh) {
    mesh.indices.erase(mesh.indices.begin(), mesh.indices.begin() + 3);
    return mesh;
}

// `mesh` with its first triangle wound the other way.
Mesh FirstTriangleTurned(Mesh mesh) {
    std::swap(mesh.indices[1], mesh.indices[2]);
    return mesh;
}

// `a` and `b` in one mesh, b's vertices after a's, b moved `apart` along x.
Mesh Together(const Mesh& a, const Mesh& b, float apart) {
    Mesh both = a;
    const auto offset = uint32_t(both.positions.size());
    for (const Vec3& p : b.positions) both.positions.push_back(p + Vec3(apart, 0, 0));
    for (uint32_t i : b.indices) both.indices.push_back(i + offset);
    return both;
}

struct Case {
    const char* name;
    std::function<Mesh()> make;
    bool closed;
};

TEST(ClosedMeshTest, OnlySurfacesWithoutHolesFinsOrTurnedFacesAreClosed) {
    const Case cases[] = {
        {"cube", [] { return Shape(PrimitiveType::Cube); }, true},
        {"sphere (its seam and poles meet)", [] { return Shape(PrimitiveType::Sphere); }, true},
        {"cylinder (its caps meet its side)", [] { return Shape(PrimitiveType::Cylinder); }, true},
        {"capsule", [] { return Shape(PrimitiveType::Capsule); }, true},
        {"two cubes apart", [] { return Together(Shape(PrimitiveType::Cube), Shape(PrimitiveType::Cube), 3); }, true},
        {"plane", [] { return Shape(PrimitiveType::Plane); }, false},
        {"quad", [] { return Shape(PrimitiveType::Quad); }, false},
        {"cube with a triangle missing", [] { return WithoutFirstTriangle(Shape(PrimitiveType::Cube)); }, false},
        {"cube with a triangle turned", [] { return FirstTriangleTurned(Shape(PrimitiveType::Cube)); }, false},
        {"cube and a plane", [] { return Together(Shape(PrimitiveType::Cube), Shape(PrimitiveType::Plane), 3); }, false},
        {"two cubes sharing a face (a fin)", [] { return Together(Shape(PrimitiveType::Cube), Shape(PrimitiveType::Cube), 1); }, false},
        {"no triangles", [] { return Mesh{}; }, false},
        {"an index past the positions", [] { Mesh m = Shape(PrimitiveType::Cube); m.indices[4] = 999; return m; }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsClosed(c.make()), c.closed) << c.name;
}

}  // namespace
}  // namespace gw::test
