#include "platform/render/MeshLod.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace gw {
namespace {

// Which of the six axis directions a normal faces most: vertices either side of a hard
// edge stay apart, so that a box keeps its faces' light.
uint32_t Facing(const Vec3& n) {
    const Vec3 a = glm::abs(n);
    const uint32_t axis = a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
    return axis * 2 + (n[int(axis)] < 0 ? 1 : 0);
}

}  // namespace

MeshLod SimplifyByClusters(const Mesh& mesh, int cells) {
    MeshLod lod;
    const size_t count = mesh.positions.size();
    const auto [lo, hi] = BoundsOf(mesh.positions);
    const Vec3 extent = hi - lo;
    const float longest = std::max({extent.x, extent.y, extent.z});
    const float cell = longest > 0 ? longest / float(std::max(cells, 1)) : 1.0f;
    // Each vertex's stand-in: the first vertex of its cell facing its way.
    std::vector<uint32_t> standIn(count);
    std::unordered_map<uint64_t, uint32_t> firstInCell;
    firstInCell.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec3 at = glm::floor((mesh.positions[i] - lo) / cell);
        const auto axis = [&](int k) { return uint64_t(std::clamp(at[k], 0.0f, 65535.0f)); };
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const uint64_t key = axis(0) | axis(1) << 16 | axis(2) << 32 | uint64_t(Facing(n)) << 48;
        standIn[i] = firstInCell.try_emplace(key, uint32_t(i)).first->second;
    }
    std::vector<Mesh::Part> ranges = mesh.parts;
    if (ranges.empty()) ranges.push_back({0, uint32_t(mesh.indices.size())});
    for (const Mesh::Part& part : ranges) {
        const auto first = uint32_t(lod.indices.size());
        const size_t end = std::min<size_t>(size_t(part.firstIndex) + part.indexCount, mesh.indices.size());
        for (size_t i = part.firstIndex; i + 3 <= end; i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= count || b >= count || c >= count) continue;
            const uint32_t sa = standIn[a], sb = standIn[b], sc = standIn[c];
            if (sa == sb || sb == sc || sa == sc) continue;  // folded into an edge or a point
            lod.indices.insert(lod.indices.end(), {sa, sb, sc});
        }
        lod.parts.push_back({first, uint32_t(lod.indices.size()) - first});
    }
    return lod;
}

}  // namespace gw
