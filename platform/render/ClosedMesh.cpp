#include "platform/render/ClosedMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace gw {
namespace {

using Cell = std::array<int64_t, 3>;

struct CellHash {
    size_t operator()(const Cell& c) const {
        return size_t(c[0]) * 73856093u ^ size_t(c[1]) * 19349663u ^ size_t(c[2]) * 83492791u;
    }
};

}  // namespace

bool IsClosed(const Mesh& mesh) {
    if (mesh.indices.size() < 3) return false;
    // One number per distinct position, positions a hundred-thousandth of the mesh's size
    // apart counting as one: shapes made with sines meet a few float steps off at their
    // seams and poles. Two such positions either side of a cell's edge stay apart, which
    // can only call a closed mesh open.
    const auto [low, high] = BoundsOf(mesh.positions);
    const Vec3 extent = high - low;
    const float cell = std::max({extent.x, extent.y, extent.z, 1e-3f}) * 1e-5f;
    std::unordered_map<Cell, uint32_t, CellHash> ids;
    std::vector<uint32_t> idOf(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        const Cell c{std::llround(p.x / cell), std::llround(p.y / cell), std::llround(p.z / cell)};
        idOf[i] = ids.try_emplace(c, uint32_t(ids.size())).first->second;
    }
    // Each triangle's three edges, as they run round it.
    std::vector<uint64_t> edges;
    edges.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t c[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[t + size_t(k)];
            if (v >= idOf.size()) return false;
            c[k] = idOf[v];
        }
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // folded flat: no face
        for (int k = 0; k < 3; ++k) edges.push_back(uint64_t(c[k]) << 32 | c[(k + 1) % 3]);
    }
    if (edges.empty()) return false;
    std::sort(edges.begin(), edges.end());
    // Closed: no edge run twice the same way, and each met once the other way.
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    return std::all_of(edges.begin(), edges.end(), [&](uint64_t e) {
        return std::binary_search(edges.begin(), edges.end(), (e << 32) | (e >> 32));
    });
}

}  // namespace gw
