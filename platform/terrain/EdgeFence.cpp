#include "platform/terrain/EdgeFence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/terrain/GroundSurface.h"

namespace gw {
namespace {

constexpr int kSpansPerPart = 8;  // 24 m of fence at the usual spacing

// Appends a box `size` across centred on `centre`, turned `yaw` radians about y.
void AddBox(Mesh& out, Vec3 centre, Vec3 size, float yaw) {
    const Mesh& cube = *Mesh::Primitive(PrimitiveType::Cube);
    const float c = std::cos(yaw), s = std::sin(yaw);
    const auto turn = [&](Vec3 v) { return Vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z); };
    const auto first = uint32_t(out.positions.size());
    for (size_t i = 0; i < cube.positions.size(); ++i) {
        out.positions.push_back(centre + turn(cube.positions[i] * size));
        out.normals.push_back(turn(cube.normals[i]));
        out.uvs.push_back(cube.uvs[i]);
    }
    for (uint32_t index : cube.indices) out.indices.push_back(first + index);
}

const GroundSurface* GroundOf(const Transform& level) {
    if (auto* g = level.gameObject().GetComponent<GroundSurface>()) return g;
    for (const Transform* c : level.children())
        if (const GroundSurface* g = GroundOf(*c)) return g;
    return nullptr;
}

}  // namespace

void EdgeFence::Start() {
    const Transform& level = transform().parent() ? *transform().parent() : transform();
    const GroundSurface* ground = GroundOf(level);
    const Vec3 origin = transform().position();
    const Vec3 groundAt = ground ? ground->transform().position() : origin;
    const auto floor = [&](float x, float z) {
        return ground ? groundAt.y +
                            ground->HeightAt(x + origin.x - groundAt.x, z + origin.z - groundAt.z) -
                            origin.y
                      : 0.0f;
    };
    mesh_ = std::make_shared<Mesh>();
    const float step = std::max(spacing, 0.5f), side = 2 * std::max(halfSize, 1.0f);
    const int spans = std::max(1, int(std::lround(side / step)));
    const float span = side / float(spans);
    // Each side from one corner to the next, anticlockwise seen from above.
    const Vec2 corners[5] = {{-halfSize, -halfSize},
                             {halfSize, -halfSize},
                             {halfSize, halfSize},
                             {-halfSize, halfSize},
                             {-halfSize, -halfSize}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 a = corners[k], dir = (corners[k + 1] - a) / side;
        const float yaw = std::atan2(dir.x, dir.y);
        for (int i = 0; i < spans; ++i) {
            // A stretch of fence of its own every few spans: the renderer leaves out those
            // out of view (the half behind the camera), as one mesh all round it cannot.
            if (i % kSpansPerPart == 0) mesh_->parts.push_back({uint32_t(mesh_->indices.size()), 0});
            const Vec2 p = a + dir * (float(i) * span), q = p + dir * span, mid = (p + q) * 0.5f;
            const float base = floor(p.x, p.y);
            AddBox(*mesh_, {p.x, base + height * 0.55f - 0.2f, p.y},
                   {0.12f, height * 1.1f + 0.4f, 0.12f}, yaw);
            // Two rails from this post to the next, following the ground between them.
            const float rise = floor(q.x, q.y) - base,
                        length = std::sqrt(span * span + rise * rise);
            const float pitch = std::atan2(rise, span);
            for (float at : {0.45f, 0.95f}) {
                const size_t from = mesh_->positions.size();
                AddBox(*mesh_, {0, 0, 0}, {0.06f, 0.12f, length}, 0);
                // Tilt the rail along its length, then turn and place it.
                const float c = std::cos(pitch), s = std::sin(pitch), cy = std::cos(yaw),
                            sy = std::sin(yaw);
                for (size_t v = from; v < mesh_->positions.size(); ++v) {
                    for (Vec3* w : {&mesh_->positions[v], &mesh_->normals[v]}) {
                        const Vec3 t{w->x, c * w->y + s * w->z, -s * w->y + c * w->z};
                        *w = Vec3(cy * t.x + sy * t.z, t.y, -sy * t.x + cy * t.z);
                    }
                    mesh_->positions[v] += Vec3(mid.x, base + rise / 2 + height * at, mid.y);
                }
            }
        }
    }
    for (size_t k = 0; k < mesh_->parts.size(); ++k) {
        const uint32_t end = k + 1 < mesh_->parts.size() ? mesh_->parts[k + 1].firstIndex : uint32_t(mesh_->indices.size());
        mesh_->parts[k].indexCount = end - mesh_->parts[k].firstIndex;
    }
    mesh_->boundsMin = {-halfSize, -1, -halfSize};
    mesh_->boundsMax = {halfSize, 8, halfSize};
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) {
        filter->mesh = Ref<Mesh>(mesh_);
        filter->size = {1, 1, 1};
    }
}

GW_REGISTER(EdgeFence) {
    type.Field("halfSize", &EdgeFence::halfSize)
        .Field("height", &EdgeFence::height)
        .Field("spacing", &EdgeFence::spacing);
}

}  // namespace gw
