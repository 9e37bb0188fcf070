/*
 * Generates the vertices and triangles of the primitive shapes and keeps meshes findable by name.
 * Build looks a shape up in kShapes and lets its function append to one Mesh through a Builder,
 * then fills in the bounds and the name. Mesh::Primitive builds a shape on first request and hands
 * out that same mesh afterwards. Mesh::Find looks among the registered meshes first and then among
 * the shapes, and the asset registry reaches it through Resolve.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace gw {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis
// Keep this even: the equator is row kRings / 2, and 16 puts it exactly at half of pi.
constexpr int kRings = 16;     // pole to pole

// Appends to a mesh it does not own, so the mesh must outlive it.
class Builder {
public:
    explicit Builder(Mesh& m) : m_(m) {}

    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m_.positions.push_back(p);
        // A zero-length normal has no direction and would be stored as NaN.
        m_.normals.push_back(glm::normalize(n));
        m_.uvs.push_back(uv);
        return static_cast<uint32_t>(m_.positions.size() - 1);
    }
    /// A triangle, turned if needed so that it faces the way its vertices' normals do.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3& pa = m_.positions[a];
        const Vec3 face = glm::cross(m_.positions[b] - pa, m_.positions[c] - pa);
        // The cross product's length is twice the triangle's area. At a pole a whole row shares
        // one point, so one half of each quad there has no area.
        if (glm::length(face) < 1e-9f) return;  // collapsed at a pole
        const Vec3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
        // Swapping two corners reverses the winding, which lets callers pass corners without
        // minding their direction.
        if (glm::dot(face, n) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the square is split along a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// Rows of points around the y axis: each row a height and a radius; normals from `normalAt`.
    void Revolve(const std::vector<std::pair<float, float>>& rows,
                 const std::function<Vec3(size_t row, float angle)>& normalAt) {
        // Indices count from here, so a shape can add several pieces to one mesh.
        const uint32_t first = static_cast<uint32_t>(m_.positions.size());
        for (size_t r = 0; r < rows.size(); ++r)
            for (int s = 0; s <= kSegments; ++s) {
                // The loop runs to kSegments inclusive, giving 25 points a row. The last lies on
                // the first but has u = 1, so the texture does not run backwards across the
                // closing segment.
                const float a = 2 * kPi * s / kSegments;
                const Vec3 p(std::cos(a) * rows[r].second, rows[r].first, std::sin(a) * rows[r].second);
                // v follows the row number, not the height. It divides by the rows less one, so at
                // least two rows are needed.
                Vertex(p, normalAt(r, a), {float(s) / kSegments, float(r) / float(rows.size() - 1)});
            }
        const uint32_t stride = kSegments + 1;
        for (uint32_t r = 0; r + 1 < rows.size(); ++r)
            for (uint32_t s = 0; s < kSegments; ++s) {
                const uint32_t i = first + r * stride + s;
                // Adding `stride` moves one row on in the same column. With first = 0, r = 1 and s
                // = 2, i is 27 and the corners are 27, 28, 53 and 52.
                Quad(i, i + 1, i + 1 + stride, i + stride);
            }
    }
    /// A flat disc at height y facing up (+1) or down (-1).
    void Cap(float y, float radius, float facing) {
        // The disc has vertices of its own, even where its rim meets a side wall, because its
        // normals point along y and the wall's point outwards.
        const uint32_t centre = Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m_.positions.size());
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * s / kSegments;
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, facing, 0},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (uint32_t s = 0; s < kSegments; ++s) Triangle(centre, first + s, first + s + 1);
    }
    /// A flat square of side 1 centred on `centre`, spanned by axes u and v, facing n.
    void Face(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& n) {
        const uint32_t a = Vertex(centre - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t b = Vertex(centre + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t c = Vertex(centre + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t d = Vertex(centre - u * 0.5f + v * 0.5f, n, {0, 1});
        Quad(a, b, c, d);
    }

private:
    Mesh& m_;
};

void BuildCube(Builder& b) {
    const std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[i] * sign;
            // The next two axes span the face. For i = 0 and sign -1 the centre is (-0.5, 0, 0),
            // spanned by y and z; Triangle turns the winding for the negative side. Each face gets
            // four vertices, which keeps the cube's edges hard.
            b.Face(n * 0.5f, axes[(i + 1) % 3], axes[(i + 2) % 3], n);
        }
}

// A sphere of radius 0.5 whose upper and lower halves sit `stretch` above and below y = 0.
void BuildRounded(Builder& b, float stretch) {
    std::vector<std::pair<float, float>> rows;
    std::vector<float> polar;
    for (int r = 0; r <= kRings; ++r) {
        const float t = kPi * r / kRings;
        const bool upper = r <= kRings / 2;
        rows.emplace_back(0.5f * std::cos(t) + (upper ? stretch : -stretch), 0.5f * std::sin(t));
        polar.push_back(t);
        // The equator row then appears twice, at +stretch and -stretch with the same angle, so the
        // band is straight and its normals are level. `polar` must gain an entry with every row,
        // as the normals are looked up by row. At stretch 0 the two rows would coincide, so none
        // is added.
        if (stretch > 0 && r == kRings / 2) {  // the straight band between the halves
            rows.emplace_back(-stretch, 0.5f);
            polar.push_back(t);
        }
    }
    // The normal depends on the angles alone, since moving a half up or down does not change its
    // slope.
    b.Revolve(rows, [&polar](size_t row, float a) {
        const float t = polar[row];
        return Vec3(std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a));
    });
}

void BuildCylinder(Builder& b) {
    b.Revolve({{1.0f, 0.5f}, {-1.0f, 0.5f}}, [](size_t, float a) { return Vec3(std::cos(a), 0, std::sin(a)); });
    b.Cap(1.0f, 0.5f, 1.0f);
    b.Cap(-1.0f, 0.5f, -1.0f);
}

using BuildFn = void (*)(Builder&);

struct Shape {
    PrimitiveType type;
    BuildFn build;
};

// Build searches by type, so the order is free, but Mesh::Primitive sizes its cache by this table
// and indexes it by enum value. A new PrimitiveType needs a row here.
const std::array<Shape, 6> kShapes{{
    {PrimitiveType::Cube, BuildCube},
    {PrimitiveType::Sphere, [](Builder& b) { BuildRounded(b, 0.0f); }},
    {PrimitiveType::Cylinder, BuildCylinder},
    {PrimitiveType::Capsule, [](Builder& b) { BuildRounded(b, 0.5f); }},
    {PrimitiveType::Plane, [](Builder& b) { b.Face({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}); }},
    {PrimitiveType::Quad, [](Builder& b) { b.Face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); }},
}};

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    m->primitive = type;
    Builder b(*m);
    for (const Shape& s : kShapes)
        if (s.type == type) s.build(b);
    std::tie(m->boundsMin, m->boundsMax) = BoundsOf(m->positions);
    for (const EnumName<PrimitiveType>& n : kPrimitiveNames)
        if (n.value == type) m->name = n.name;
    return m;
}

std::shared_ptr<Asset> Resolve(std::string_view name) { return Mesh::Find(name); }

// A static inside the function is made on first use, so start-up code elsewhere can register
// meshes in any order. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Registered() {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> byName;
    return byName;
}


// Runs during static initialisation; the comma expression only gives the call a value to
// initialise with.
[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(Mesh::kTypeName, Resolve), true);

}  // namespace

std::pair<Vec3, Vec3> BoundsOf(const std::vector<Vec3>& positions) {
    if (positions.empty()) return {Vec3(0), Vec3(0)};
    // Starting from a real point rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    std::pair<Vec3, Vec3> box{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        box.first = glm::min(box.first, p);
        box.second = glm::max(box.second, p);
    }
    return box;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, kShapes.size()> made;
    auto& slot = made[static_cast<size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

// `mesh` must not be null, as its name is set here. Holders of a replaced mesh keep the old one.
void Mesh::Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
    mesh->name = name;
    Registered()[name] = std::move(mesh);
}

std::shared_ptr<Mesh> Mesh::Find(std::string_view name) {
    // Registered names win, so a mesh registered as "Cube" hides the shape here, though not in
    // Primitive.
    if (auto it = Registered().find(name); it != Registered().end()) return it->second;
    if (name == "Box") return Primitive(PrimitiveType::Cube);
    for (const EnumName<PrimitiveType>& n : kPrimitiveNames)
        if (name == n.name) return Primitive(n.value);
    return nullptr;
}

}  // namespace gw
