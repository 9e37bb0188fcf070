/*
 * Turns hills and roads into one grid of heights that physics, height queries and the drawn mesh
 * share. Build samples the formula into heights_ and sets n_; Shape and HeightAt build it on first
 * use, and Awake builds it afresh. Later changes to the fields do not show until the grid is built
 * again.
 */
#include "platform/terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace gw {
namespace {

// Eases from 0 to 1, level at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // The floor keeps two equal points from dividing by zero; the distance is then the one to that
    // point.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace

float TerrainCollider::Sample(float x, float z) const {
    const Vec2 p{x, z};
    float h = 0;
    for (const Vec3& hill : hills) {
        const float d = glm::length(p - Vec2(hill.x, hill.z));
        // Overlapping hills take the higher one and do not add up. A 6 m hill of radius 20 is 3 m
        // high 10 m from its top.
        h = std::max(h, hill.y * Smooth(1 - d / std::max(hillRadius, 0.01f)));
    }
    if (!roads.empty()) {
        // Starting from the first point lets a road of one point level a disc.
        float d = glm::length(p - Vec2(roads[0].x, roads[0].z));
        for (size_t i = 1; i < roads.size(); ++i)
            d = std::min(d, DistanceToSegment(p, {roads[i - 1].x, roads[i - 1].z}, {roads[i].x, roads[i].z}));
        // Zero up to roadWidth from the line, full height at roadWidth + roadBlend: with the
        // defaults, half the height is left at 15 m.
        h *= Smooth((d - roadWidth) / std::max(roadBlend, 0.01f));
    }
    return std::clamp(h, 0.0f, std::max(size.y, 0.0f));
}

// At least 2, so that dividing by n_ - 1 never divides by zero.
int TerrainCollider::gridPoints() const { return std::clamp(resolution, 2, 257); }

void TerrainCollider::Build() const {
    n_ = gridPoints();
    // A new vector each time, so a shape that shares the earlier grid keeps it unchanged.
    auto grid = std::make_shared<std::vector<float>>(size_t(n_) * size_t(n_));
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c) {
            const float x = (float(c) / float(n_ - 1) - 0.5f) * size.x;
            const float z = (float(r) / float(n_ - 1) - 0.5f) * size.z;
            (*grid)[size_t(r) * size_t(n_) + size_t(c)] = Sample(x, z);
        }
    heights_ = std::move(grid);
}

float TerrainCollider::HeightAt(float x, float z) const {
    if (!heights_) Build();
    const float fx = std::clamp((x / size.x + 0.5f) * float(n_ - 1), 0.0f, float(n_ - 1));
    const float fz = std::clamp((z / size.z + 0.5f) * float(n_ - 1), 0.0f, float(n_ - 1));
    // The last grid point belongs to the last cell: of 81 points, position 80 gives cell 79 with u
    // = 1, so c + 1 stays in range.
    const int c = std::min(int(fx), n_ - 2), r = std::min(int(fz), n_ - 2);
    const float u = fx - float(c), v = fz - float(r);
    const auto& h = *heights_;
    auto at = [&](int rr, int cc) { return h[size_t(rr) * size_t(n_) + size_t(cc)]; };
    return (at(r, c) * (1 - u) + at(r, c + 1) * u) * (1 - v) + (at(r + 1, c) * (1 - u) + at(r + 1, c + 1) * u) * v;
}

ShapeDesc TerrainCollider::Shape() const {
    if (!heights_) Build();
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Heightfield;
    d.heights = heights_;
    d.gridPoints = n_;
    // Here x and z are the size of one cell, not of the whole grid: 200 m over 80 cells is 2.5 m.
    d.size = {size.x / float(n_ - 1), std::max(size.y, 0.01f), size.z / float(n_ - 1)};
    return d;
}

// The drawn ground: the same grid, its normals from the neighbouring heights.
void TerrainCollider::Awake() {
    Build();
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter) return;
    mesh_ = std::make_shared<Mesh>();
    const auto& h = *heights_;
    const float cx = size.x / float(n_ - 1), cz = size.z / float(n_ - 1);
    auto at = [&](int r, int c) {
        // Clamped indices let border points ask for a neighbour past the edge.
        return h[size_t(std::clamp(r, 0, n_ - 1)) * size_t(n_) + size_t(std::clamp(c, 0, n_ - 1))];
    };
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c) {
            const Vec3 p{(float(c) / float(n_ - 1) - 0.5f) * size.x, at(r, c), (float(r) / float(n_ - 1) - 0.5f) * size.z};
            mesh_->positions.push_back(p);
            mesh_->normals.push_back(glm::normalize(Vec3((at(r, c - 1) - at(r, c + 1)) / (2 * cx), 1,
                                                         (at(r - 1, c) - at(r + 1, c)) / (2 * cz))));
            mesh_->uvs.push_back({p.x / 8, p.z / 8});
        }
    for (int r = 0; r + 1 < n_; ++r)
        for (int c = 0; c + 1 < n_; ++c) {
            // Splits each cell on the b to d diagonal, as GroundSurface does.
            const uint32_t a = uint32_t(r * n_ + c), b = a + 1, d = a + uint32_t(n_), e = d + 1;
            // wound so that (b - a) x (c - a) points up
            mesh_->indices.insert(mesh_->indices.end(), {a, d, b, b, d, e});
        }
    mesh_->boundsMin = {-size.x / 2, 0, -size.z / 2};
    mesh_->boundsMax = {size.x / 2, size.y, size.z / 2};
    filter->mesh = Ref<Mesh>(mesh_);
    filter->size = {1, 1, 1};
}

GW_REGISTER(TerrainCollider) {
    type.Base<Collider>()
        .Field("size", &TerrainCollider::size)
        .Field("resolution", &TerrainCollider::resolution)
        .Field("hills", &TerrainCollider::hills)
        .Field("hillRadius", &TerrainCollider::hillRadius)
        .Field("roads", &TerrainCollider::roads)
        .Field("roadWidth", &TerrainCollider::roadWidth)
        .Field("roadBlend", &TerrainCollider::roadBlend);
}

}  // namespace gw
