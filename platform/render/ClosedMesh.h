// ClosedMesh: whether a mesh's triangles wrap solids all round, so that from outside only
// the faces turned towards the eye can ever show and a renderer may skip the others.
#pragma once

#include "platform/render/Mesh.h"

namespace gw {

/// True when the mesh has triangles and every edge, taken by the positions of its two
/// ends (vertices split for their normals or UVs meet again, as do positions within a
/// hundred-thousandth of the mesh's size), is shared by exactly two triangles that run
/// along it in opposite directions: a surface with no hole, no fin and no face wound the
/// other way round. Triangles with two corners at one position add nothing and are left
/// out. Indices past the positions, or a position that is not a number: false.
bool IsClosed(const Mesh& mesh);

}  // namespace gw
