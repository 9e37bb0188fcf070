// The coarse copy of a mesh drawn when it is small on the picture: fewer triangles, each
// made of the mesh's own vertices, hard edges kept, and each part kept apart.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/MeshLod.h"

namespace gw::test {
namespace {

// Every triangle of `lod` names three distinct vertices of `mesh`.
void ExpectWellFormed(const Mesh& mesh, const MeshLod& lod) {
    ASSERT_EQ(lod.indices.size() % 3, 0u);
    for (size_t i = 0; i < lod.indices.size(); i += 3) {
        const uint32_t a = lod.indices[i], b = lod.indices[i + 1], c = lod.indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size()) << "triangle " << i / 3;
        EXPECT_TRUE(a != b && b != c && a != c) << "triangle " << i / 3 << " is folded";
    }
}

// Two meshes in one, the second as a part of its own, moved `apart` along x.
Mesh TwoParts(const Mesh& first, const Mesh& second, float apart) {
    Mesh both = first;
    const auto offset = uint32_t(both.positions.size());
    for (const Vec3& p : second.positions) both.positions.push_back(p + Vec3(apart, 0, 0));
    both.normals.insert(both.normals.end(), second.normals.begin(), second.normals.end());
    for (uint32_t i : second.indices) both.indices.push_back(i + offset);
    both.parts = {{0, uint32_t(first.indices.size())}, {uint32_t(first.indices.size()), uint32_t(second.indices.size())}};
    return both;
}

TEST(MeshLodTest, ASphereLosesTrianglesTheCoarserTheGrid) {
    const Mesh& sphere = *Mesh::Primitive(PrimitiveType::Sphere);
    size_t before = sphere.indices.size() / 3;
    for (int cells : {24, 8, 4}) {
        SCOPED_TRACE(cells);
        const MeshLod lod = SimplifyByClusters(sphere, cells);
        ExpectWellFormed(sphere, lod);
        EXPECT_LT(lod.triangles(), before);
        EXPECT_GT(lod.triangles(), 0u);
        ASSERT_EQ(lod.parts.size(), 1u);
        EXPECT_EQ(lod.parts[0].firstIndex, 0u);
        EXPECT_EQ(lod.parts[0].indexCount, lod.indices.size());
        before = lod.triangles();
    }
}

TEST(MeshLodTest, ABoxKeepsEveryFaceAndEachFaceItsOwnNormal) {
    // At one cell a side the corners still fall apart, and the vertices of a corner face
    // three ways: nothing folds and no triangle borrows a neighbouring face's light.
    const Mesh& cube = *Mesh::Primitive(PrimitiveType::Cube);
    for (int cells : {1, 2, 12}) {
        SCOPED_TRACE(cells);
        const MeshLod lod = SimplifyByClusters(cube, cells);
        ExpectWellFormed(cube, lod);
        EXPECT_EQ(lod.triangles(), cube.indices.size() / 3);
        for (size_t i = 0; i < lod.indices.size(); i += 3) {
            const Vec3 n = cube.normals[lod.indices[i]];
            EXPECT_EQ(cube.normals[lod.indices[i + 1]], n);
            EXPECT_EQ(cube.normals[lod.indices[i + 2]], n);
        }
    }
}

TEST(MeshLodTest, EachPartKeepsItsRangeAndItsOwnVertices) {
    const Mesh& sphere = *Mesh::Primitive(PrimitiveType::Sphere);
    const Mesh both = TwoParts(sphere, sphere, 3.0f);
    const MeshLod lod = SimplifyByClusters(both, 8);
    ExpectWellFormed(both, lod);
    ASSERT_EQ(lod.parts.size(), 2u);
    EXPECT_EQ(lod.parts[0].firstIndex, 0u);
    EXPECT_EQ(lod.parts[1].firstIndex, lod.parts[0].indexCount);
    EXPECT_EQ(lod.parts[0].indexCount + lod.parts[1].indexCount, lod.indices.size());
    EXPECT_GT(lod.parts[1].indexCount, 0u);
    const auto split = uint32_t(sphere.positions.size());
    for (size_t p = 0; p < 2; ++p) {
        const Mesh::Part part = lod.parts[p];
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            EXPECT_EQ(lod.indices[i] >= split, p == 1) << "part " << p << " index " << i;
    }
}

TEST(MeshLodTest, NothingToDrawOrIndicesPastTheVerticesGiveNoTriangles) {
    Mesh empty;
    const MeshLod none = SimplifyByClusters(empty, 12);
    EXPECT_TRUE(none.indices.empty());
    ASSERT_EQ(none.parts.size(), 1u);
    EXPECT_EQ(none.parts[0].indexCount, 0u);

    // A part running past the index list and a triangle naming a vertex that is not there.
    Mesh broken = *Mesh::Primitive(PrimitiveType::Cube);
    broken.indices.insert(broken.indices.end(), {0, 1, 9999});
    broken.parts = {{0, uint32_t(broken.indices.size() + 30)}};
    const MeshLod lod = SimplifyByClusters(broken, 4);
    ExpectWellFormed(broken, lod);
    EXPECT_EQ(lod.triangles(), Mesh::Primitive(PrimitiveType::Cube)->indices.size() / 3);
}

}  // namespace
}  // namespace gw::test
