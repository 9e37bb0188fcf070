// MeshLod: a coarser copy of a mesh's triangles for when it is drawn small, made by
// clustering its vertices on a grid (Rossignac and Borrel's way): every vertex in a cell
// whose normal faces the same way gives way to the cell's first such vertex, and the
// triangles left with three distinct corners are kept. It refers to the mesh's own
// vertices, so it costs one index list and no new vertex data; each part keeps its range.
// A cell is the mesh's longest side over `cells`: at a few pixels a cell, the coarse copy
// looks as the mesh does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace gw {

struct MeshLod {
    std::vector<uint32_t> indices;   // into the mesh's positions, three per triangle
    std::vector<Mesh::Part> parts;   // one per part of the mesh (one in all if it has none)
    size_t triangles() const { return indices.size() / 3; }
};

/// The coarse copy of `mesh` on a grid of `cells` along its longest side (at least 1).
MeshLod SimplifyByClusters(const Mesh& mesh, int cells);

}  // namespace gw
