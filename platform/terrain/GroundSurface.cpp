/*
 * Builds the drawn ground once when the object wakes, then answers height and surface queries from
 * the same data. Awake gathers mounds, basins and paint strokes, samples the site's shape on an
 * uneven grid, and turns each grid into a mesh. When frames are built it also bakes the splat
 * picture and a material for each piece. Start later hands the mounds their meshes and materials.
 * The order matters: the grid lines and heights read the gathered basins, the splat reads the
 * finished heights, and the piece materials read the splat.
 */
#include "platform/terrain/GroundSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/terrain/TerrainCollider.h"

namespace gw {
namespace {

using Paint = GroundPaint;

// Signed distance from a rectangle with rounded corners (negative inside).
float RoundedBox(Vec2 p, Vec2 half, float radius) {
    // A radius above the shorter half side would turn the inner box inside out, so it is cut to
    // that side.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p) - (half - Vec2(radius));
    // The first term measures outside the inner box, the second is the depth inside it. With half
    // (8, 8), radius 3.5 and p = (8, 0), q is (3.5, -4.5) and the result is 3.5 + 0 - 3.5 = 0, on
    // the edge.
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Every object under `t`, depth first in scene order, `t` included.
template <class F>
void Walk(const Transform& t, const F& visit) {
    visit(t.gameObject());
    for (const Transform* c : t.children()) Walk(*c, visit);
}

// Keeps the first of any lines closer together than `gap`.
std::vector<float> Merged(std::vector<float> lines, float gap) {
    std::sort(lines.begin(), lines.end());
    std::vector<float> out;
    for (float v : lines)
        if (out.empty() || v - out.back() >= gap) out.push_back(v);
    return out;
}

}  // namespace

// The points come out in world coordinates with their height dropped; Gather moves them into the
// ground's frame.
GroundStroke SiteTrack::Stroke() const {
    GroundStroke s;
    s.layer = surface;
    s.width = width;
    s.blend = blend;
    s.shoulder = shoulder;
    for (const Vec3& p : points) {
        const Vec3 w = transform().TransformPoint(p);
        s.points.push_back({w.x, w.z});
    }
    return s;
}

// Fills mounds_, basins_ and paint_ from the scene in two walks, the mounds from this object's
// subtree and the rest from the whole level. It clears them first, so a second run does not double
// anything.
void GroundSurface::Gather() {
    mounds_.clear();
    basins_.clear();
    paint_ = GroundPaint{};
    paint_.wear = wear;
    paint_.bareSlope = bareSlope;
    const Vec3 origin = transform().position();
    Walk(transform(), [&](GameObject& o) {
        auto* t = o.GetComponent<TerrainCollider>();
        if (!t) return;
        Mound m{t, {}, nullptr, nullptr};
        // Only the difference of positions is taken, so a turned or scaled mound would not be
        // matched by its grid.
        m.grid.offset = o.transform().position() - origin;
        const int n = t->gridPoints();
        for (int i = 0; i < n; ++i) {
            // The same formula as TerrainCollider::Build, so HeightAt below is asked at the
            // collider's own grid points. With 81 points over 200 m the lines run from -100 to
            // 100, 2.5 m apart.
            m.grid.xs.push_back((float(i) / float(n - 1) - 0.5f) * t->size.x);
            m.grid.zs.push_back((float(i) / float(n - 1) - 0.5f) * t->size.z);
        }
        // z is the outer loop to give row-major heights. They include the mound's own height
        // offset, so they compare directly with the site's; MakeMesh takes it off again.
        for (float z : m.grid.zs)
            for (float x : m.grid.xs) m.grid.heights.push_back(m.grid.offset.y + t->HeightAt(x, z));
        mounds_.push_back(std::move(m));
    });
    // Tracks and basins anywhere in the level this ground belongs to.
    const Transform& level = transform().parent() ? *transform().parent() : transform();
    const Vec2 shift(origin.x, origin.z);
    Walk(level, [&](GameObject& o) {
        if (auto* b = o.GetComponent<GroundBasin>()) {
            const Vec3 at = o.transform().position() - origin;
            // In these Vec2s y holds the z coordinate.
            basins_.push_back({{at.x, at.z}, b->halfSize, b->cornerRadius, b->depth});
            GroundStroke bank;
            bank.layer = GroundLayer::Mud;
            bank.points = {{at.x, at.z}};
            // A stroke of one point is a round patch, so this is a diameter reaching `bank` metres
            // past the longer half side: 2 * (8 + 3) = 22 m with the defaults.
            bank.width = 2 * (std::max(b->halfSize.x, b->halfSize.y) + b->bank);
            bank.blend = 2;
            paint_.strokes.push_back(bank);
        }
        if (auto* t = o.GetComponent<SiteTrack>()) {
            // Written as a negation so that a NaN width is refused too.
            if (t->points.empty() || !(t->width > 0)) {
                Log::Error("SiteTrack: [" + o.Path() +
                           "] needs one point or more and a width above 0; not painted");
                // Leaves the visit of this one object; the walk goes on to its children and the
                // rest of the level.
                return;
            }
            GroundStroke s = t->Stroke();
            for (Vec2& p : s.points) p -= shift;
            paint_.strokes.push_back(std::move(s));
        }
    });
    // A mound's edge that reaches into a basin dips with it (for the eye: the water shows).
    for (Mound& m : mounds_)
        for (size_t r = 0; r < m.grid.zs.size(); ++r)
            for (size_t c = 0; c < m.grid.xs.size(); ++c) {
                float& h = m.grid.heights[r * m.grid.xs.size() + c];
                // Needs the basins of the second walk. Where there is no basin Dip is infinity and
                // the height stays; only the drawn copy changes, not the collider's heights.
                h = std::min(h,
                             Dip(m.grid.offset.x + m.grid.xs[c], m.grid.offset.z + m.grid.zs[r]));
            }
}

// Height of the site without mounds, worked out from the formulas; Awake samples it at the grid
// lines.
float GroundSurface::SiteShape(float x, float z) const {
    float h = 0;
    const Vec2 p(x, z);
    // The larger of the two distances makes the bank a square ring, and s counts metres outwards
    // from its inner foot.
    const float s = std::max(std::abs(x), std::abs(z)) - bermInner;
    if (bermInner > 0 && s > 0) {
        // A bank of earth: up one face, along the crest, down the other; its height wanders.
        const float face = std::max(bermFace, 0.1f);
        // With a face of 2 and a crest of 1.5, the bank rises over s = 0 to 2, stays level to 3.5
        // and is down again at 5.5. The smaller of the two ramps gives the profile.
        const float up = Paint::Smooth(0, face, s),
                    down = 1 - Paint::Smooth(face + bermCrest, 2 * face + bermCrest, s);
        h = std::max(
            h, bermHeight * std::min(up, down) * (0.88f + 0.24f * GroundPaint::Noise(p, 9, 3)));
        // Past the bank's outer foot the ground sinks to meet the far ground at its edge.
        const float foot = 2 * face + bermCrest, edge = std::max(size.x, size.y) / 2 - bermInner;
        // With the defaults foot is 5.5 and edge is 102 - 94.5 = 7.5, so the last 2 m sink by
        // `skirt`. When the bank leaves no room before the edge there is no sinking, and the ramp
        // never gets reversed bounds.
        if (s > foot && edge > foot) h -= skirt * Paint::Smooth(foot, edge, s);
    }
    // Taken last, so a basin cuts through the bank as well as the flat ground.
    return std::min(h, Dip(x, z));
}

// Where basins overlap the deepest floor wins. Both callers take the minimum with their own
// height, which is why "no basin" is infinity and not 0.
float GroundSurface::Dip(float x, float z) const {
    float h = std::numeric_limits<float>::infinity();
    const Vec2 p(x, z);
    for (const Basin& b : basins_) {
        // Rounded corners that pass outside the rectangle's; the shore wanders outwards only.
        const float radius = std::min({b.radius, b.halfSize.x, b.halfSize.y});
        // Growing the box keeps the rectangle's corners under water despite the rounding. With a
        // radius of 3.5 the sides move out 1.45 m, and a corner of the rectangle ends up about 0.6
        // m inside the outline.
        const float box = RoundedBox(p - b.centre, b.halfSize + Vec2(radius * 0.4143f), radius);
        // A basin has no effect from 1 m outside the grown outline.
        if (box >= 1.0f) continue;
        const float d = box - 0.45f * GroundPaint::Noise(p, 4, 5);
        // At the rectangle's edge the ground is a quarter of the depth down already.
        h = std::min(h, -b.depth * Paint::Smooth(1.0f, -2.0f, d));
    }
    return h;
}

// Lines for one axis, sorted: even steps over the ground, plus closer ones where the bank and
// basins need detail. A line crosses the whole ground, so each extra one adds a full row or column
// of vertices.
std::vector<float> GroundSurface::GridLines(float half, bool alongX) const {
    const float step = std::max(cellSize, 0.25f);
    std::vector<float> lines;
    // Rounded up so that the last step reaches the far edge, where min cuts it: half 5 and step 4
    // give -5, -1, 3 and 5.
    const int n = int(std::ceil(2 * half / step));
    for (int i = 0; i <= n; ++i) lines.push_back(std::min(-half + float(i) * step, half));
    if (bermInner > 0)
        for (float sign : {-1.0f, 1.0f})
            for (int k = 0; k <= 8; ++k) {
                // Each face in four, so that the bank is rounded rather than a ridge.
                const float f = std::max(bermFace, 0.1f);
                // k = 0 to 4 climbs the inner face and 5 to 8 goes down the outer one. The
                // defaults give 94.5 to 96.5 by halves, then 98.5 to 100 by halves, mirrored by
                // `sign`.
                const float at = k <= 4 ? bermInner + f * float(k) / 4
                                        : bermInner + f + bermCrest + f * float(k - 4) / 4;
                if (at < half) lines.push_back(sign * at);
            }
    for (const Basin& b : basins_) {
        const float c = alongX ? b.centre.x : b.centre.y;
        // The 0.42 covers the growth of the outline in Dip, so the fine lines take in the whole
        // shore: 8 + 1.47 + 2 = 11.47 m from the centre with the defaults.
        const float r =
            (alongX ? b.halfSize.x : b.halfSize.y) + b.radius * 0.42f + 2;  // past the shore
        for (float v = c - r; v <= c + r; v += 0.5f)
            if (std::abs(v) < half) lines.push_back(v);
    }
    // The step is at least 0.25, so the gap is at least 0.05 and no cell has zero width, which
    // Grid::HeightAt would divide by.
    return Merged(std::move(lines), std::min(step * 0.2f, 0.2f));
}

bool GroundSurface::Grid::Covers(float x, float z) const {
    x -= offset.x;
    z -= offset.z;
    // The size tests come first because front() and back() may not be called on an empty vector.
    // The borders count as covered.
    return xs.size() > 1 && zs.size() > 1 && x >= xs.front() && x <= xs.back() && z >= zs.front() &&
           z <= zs.back();
}

// Needs two lines or more each way. Points outside the grid get the height of its nearest edge.
float GroundSurface::Grid::HeightAt(float x, float z) const {
    x -= offset.x;
    z -= offset.z;
    const auto cell = [](const std::vector<float>& lines, float v) {
        const auto it = std::upper_bound(lines.begin(), lines.end(), v);
        return size_t(
            std::clamp<ptrdiff_t>(it - lines.begin() - 1, 0, ptrdiff_t(lines.size()) - 2));
    };
    const size_t c = cell(xs, x), r = cell(zs, z), nx = xs.size();
    const float u = std::clamp((x - xs[c]) / (xs[c + 1] - xs[c]), 0.0f, 1.0f);
    const float v = std::clamp((z - zs[r]) / (zs[r + 1] - zs[r]), 0.0f, 1.0f);
    const float a = heights[r * nx + c], b = heights[r * nx + c + 1];
    const float d = heights[(r + 1) * nx + c], e = heights[(r + 1) * nx + c + 1];
    // The split must match the triangles MakeMesh writes. With a, b and d at 0 and e at 4, the
    // middle of the cell is 0 on the drawn diagonal, where bilinear blending would say 1.
    if (u + v <= 1) return a + u * (b - a) + v * (d - a);
    return e + (1 - u) * (d - e) + (1 - v) * (b - e);
}

// The grid as triangles in its own frame, its UVs 0..1 across a ground of `size` centred
// on this object's origin, so that every piece reads the splat picture at its place.
std::shared_ptr<Mesh> GroundSurface::Grid::MakeMesh(Vec2 size, int chunks) const {
    auto mesh = std::make_shared<Mesh>();
    const size_t nx = xs.size(), nz = zs.size();
    mesh->positions.reserve(nx * nz);
    const auto at = [&](size_t r, size_t c) { return heights[r * nx + c]; };
    float top = -1e9f, bottom = 1e9f;
    for (size_t r = 0; r < nz; ++r)
        for (size_t c = 0; c < nx; ++c) {
            // Border vertices have a neighbour on one side only, so their slope is taken over that
            // single cell.
            const size_t c0 = c ? c - 1 : c, c1 = std::min(c + 1, nx - 1);
            const size_t r0 = r ? r - 1 : r, r1 = std::min(r + 1, nz - 1);
            // Divided by the real distance between the lines, since the grid is uneven.
            const float dx = (at(r, c1) - at(r, c0)) / std::max(xs[c1] - xs[c0], 1e-3f);
            const float dz = (at(r1, c) - at(r0, c)) / std::max(zs[r1] - zs[r0], 1e-3f);
            const Vec3 p{xs[c], at(r, c) - offset.y, zs[r]};
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
            mesh->positions.push_back(p);
            mesh->normals.push_back(glm::normalize(Vec3(-dx, 1, -dz)));
            // The offset puts a mound's vertices at their place on the site: at offset 51 on a 204
            // m ground, the mound's middle gets u = 51 / 204 + 0.5 = 0.75.
            mesh->uvs.push_back(
                {(p.x + offset.x) / size.x + 0.5f, (p.z + offset.z) / size.y + 0.5f});
        }
    chunks = std::max(chunks, 1);
    for (int part = 0; part < chunks * chunks; ++part) {
        const size_t n = size_t(chunks), pr = size_t(part) / n, pc = size_t(part) % n;
        const auto first = uint32_t(mesh->indices.size());
        // Integer division shares out the cells without gaps or overlaps: 10 cells in 4 chunks
        // split at 0, 2, 5, 7 and 10. PartBounds uses the same formula and must change with it.
        for (size_t r = (nz - 1) * pr / n; r < (nz - 1) * (pr + 1) / n; ++r)
            for (size_t c = (nx - 1) * pc / n; c < (nx - 1) * (pc + 1) / n; ++c) {
                const uint32_t a = uint32_t(r * nx + c), b = a + 1, d = a + uint32_t(nx), e = d + 1;
                mesh->indices.insert(mesh->indices.end(), {a, d, b, b, d, e});  // wound to face up
            }
        if (chunks > 1) mesh->parts.push_back({first, uint32_t(mesh->indices.size()) - first});
    }
    mesh->boundsMin = {xs.front(), bottom, zs.front()};
    mesh->boundsMax = {xs.back(), top, zs.back()};
    return mesh;
}

std::pair<Vec2, Vec2> GroundSurface::Grid::PartBounds(int chunks, int index) const {
    const size_t nx = xs.size(), nz = zs.size(), n = size_t(std::max(chunks, 1));
    const size_t r = size_t(index) / n, c = size_t(index) % n;
    const Vec2 lo{xs[(nx - 1) * c / n], zs[(nz - 1) * r / n]};
    const Vec2 hi{xs[(nx - 1) * (c + 1) / n], zs[(nz - 1) * (r + 1) / n]};
    return {lo + Vec2(offset.x, offset.z), hi + Vec2(offset.x, offset.z)};
}

float GroundSurface::HeightAt(float x, float z) const {
    // Reads the triangles once the site grid exists, and the bare formula before that.
    float h = site_.xs.size() > 1 ? site_.HeightAt(x, z) : SiteShape(x, z);
    for (const Mound& m : mounds_)
        if (m.grid.Covers(x, z)) h = std::max(h, m.grid.HeightAt(x, z));
    return h;
}

// Central differences over 1 m, so rises of 0.3 along x and 0.4 along z give a slope of 0.5.
// Mounds count too.
float GroundSurface::Slope(float x, float z) const {
    const float step = 0.5f;
    const float dx = HeightAt(x + step, z) - HeightAt(x - step, z);
    const float dz = HeightAt(x, z + step) - HeightAt(x, z - step);
    return std::sqrt(dx * dx + dz * dz) / (2 * step);
}

GroundWeights GroundSurface::WeightsAt(float x, float z) const {
    return paint_.At({x, z}, Slope(x, z));
}

void GroundSurface::BuildSplat() {
    // 204 m at 0.5 m per pixel is 408 pixels. On a very large ground the cap of 2048 wins and each
    // pixel covers more than splatTexel.
    const int w = std::clamp(int(std::lround(size.x / std::max(splatTexel, 0.05f))), 2, 2048);
    const int h = std::clamp(int(std::lround(size.y / std::max(splatTexel, 0.05f))), 2, 2048);
    splat_ = std::make_shared<Texture>();
    splat_->width = w;
    splat_->height = h;
    splat_->pixels.resize(size_t(w) * size_t(h) * 4);
    // Rows from the top of the picture, which is the far (+z) edge of the ground.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Sampled at pixel centres: the first of 408 columns over 204 m lies at x = -101.75.
            const float x = (float(c) + 0.5f) / float(w) * size.x - size.x / 2;
            const float z = size.y / 2 - (float(r) + 0.5f) / float(h) * size.y;
            const auto px = GroundPaint::Splat(WeightsAt(x, z));
            std::copy(px.begin(), px.end(), splat_->pixels.begin() + (ptrdiff_t(r) * w + c) * 4);
        }
    splat_->name = gameObject().Path() + " (splat)";
}

std::shared_ptr<Material> GroundSurface::PieceMaterial(const Material& base, Vec2 lo,
                                                       Vec2 hi) const {
    auto m = base.Instantiate();
    m->SetTexture(kGroundSplatSlot, Ref<Texture>(splat_));
    // The splat's pixels over the piece, one more all round for its filtering.
    const int w = splat_->width, h = splat_->height;
    // The inverse of BuildSplat's mapping from pixel to place; the two must agree, or a piece
    // would drop surfaces that are painted on it.
    const auto col = [&](float x) {
        return std::clamp(int((x / size.x + 0.5f) * float(w)), 0, w - 1);
    };
    const auto row = [&](float z) {
        return std::clamp(int((0.5f - z / size.y) * float(h)), 0, h - 1);
    };
    const int c0 = std::max(col(lo.x) - 1, 0), c1 = std::min(col(hi.x) + 1, w - 1);
    // Rows run from +z down, so the piece's high z gives the first row and its low z the last.
    const int r0 = std::max(row(hi.y) - 1, 0), r1 = std::min(row(lo.y) + 1, h - 1);
    bool painted[4] = {};
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (size_t k = 0; k < 4; ++k)
                painted[k] =
                    painted[k] || splat_->pixels[(size_t(r) * size_t(w) + size_t(c)) * 4 + k] > 0;
    // Splat channel k belongs to layer slot k + 1. Slot 0 has no channel here and always keeps its
    // picture.
    for (size_t k = 0; k < 4; ++k)
        if (!painted[k]) m->SetTexture(kGroundLayerSlots[k + 1].color, Ref<Texture>());
    return m;
}

void GroundSurface::Awake() {
    // The negated test catches NaN as well as small sizes, and one bad side replaces both.
    if (!(size.x >= 1 && size.y >= 1)) {
        Log::Error("GroundSurface: [" + gameObject().Path() +
                   "] size must be 1 m or more each way; 204 m used");
        size = {204, 204};
    }
    // Must come before the grid is made, as GridLines and SiteShape both read basins_.
    Gather();
    site_ = Grid{};
    site_.xs = GridLines(size.x / 2, true);
    site_.zs = GridLines(size.y / 2, false);
    for (float z : site_.zs)
        for (float x : site_.xs) site_.heights.push_back(SiteShape(x, z));
    mesh_ = site_.MakeMesh(size, kChunks);
    for (Mound& m : mounds_) m.mesh = m.grid.MakeMesh(size);
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) {
        filter->mesh = Ref<Mesh>(mesh_);
        filter->size = {1, 1, 1};
    }
    // The meshes and grids above are made in any case, so HeightAt also works headless.
    if (!world().System<RenderSystem>().buildsFrames()) return;  // nobody sees it
    auto* renderer = gameObject().GetComponent<Renderer>();
    // Read before the renderer's list is replaced below, so that the pieces are copies of the
    // material the scene gave.
    const auto base =
        renderer && renderer->materialCount() ? renderer->sharedMaterials[0].Lock() : nullptr;
    if (!base) return;
    BuildSplat();
    materials_.clear();
    List<Ref<Material>> parts;
    // The material index follows the order of the parts in MakeMesh, rows from -z and each from
    // -x.
    for (int i = 0; i < kChunks * kChunks; ++i) {
        const auto [lo, hi] = site_.PartBounds(kChunks, i);
        materials_.push_back(PieceMaterial(*base, lo, hi));
        parts.Add(Ref<Material>(materials_.back()));
    }
    renderer->sharedMaterials = parts;
    for (Mound& m : mounds_) {
        const auto [lo, hi] = m.grid.PartBounds(1, 0);
        m.material = PieceMaterial(*base, lo, hi);
    }
}

// Once every mound is awake (and has made no mesh of its own), each is drawn on its grid
// with the site's material, splat and all.
void GroundSurface::Start() {
    auto* renderer = gameObject().GetComponent<Renderer>();
    // If Awake made piece materials, this is now the first of them. It serves only mounds without
    // their own material, when Awake stopped early.
    const auto base =
        renderer && renderer->materialCount() ? renderer->sharedMaterials[0].Lock() : nullptr;
    for (Mound& m : mounds_) {
        GameObject& o = m.collider->gameObject();
        auto* filter = o.GetComponent<MeshFilter>();
        // Added here and not in Awake, because TerrainCollider::Awake builds its own mesh when it
        // finds a filter.
        if (!filter) filter = &o.AddComponent<MeshFilter>();
        filter->mesh = Ref<Mesh>(m.mesh);
        filter->size = {1, 1, 1};
        auto* drawn = o.GetComponent<Renderer>();
        if (!drawn) {
            auto& r = o.AddComponent<MeshRenderer>();
            // Set only on a renderer made here; a mound that brought its own keeps its shadow
            // setting.
            r.castShadows = false;
            drawn = &r;
        }
        if (m.material)
            drawn->sharedMaterials = {Ref<Material>(m.material)};
        else if (base)
            drawn->sharedMaterials = {Ref<Material>(base)};
    }
}

GW_REGISTER(SiteTrack) {
    type.Field("surface", &SiteTrack::surface)
        .Field("points", &SiteTrack::points)
        .Field("width", &SiteTrack::width)
        .Field("blend", &SiteTrack::blend)
        .Field("shoulder", &SiteTrack::shoulder);
}

GW_REGISTER(GroundBasin) {
    type.Field("halfSize", &GroundBasin::halfSize)
        .Field("cornerRadius", &GroundBasin::cornerRadius)
        .Field("depth", &GroundBasin::depth)
        .Field("bank", &GroundBasin::bank);
}

GW_REGISTER(GroundSurface) {
    type.Field("size", &GroundSurface::size)
        .Field("cellSize", &GroundSurface::cellSize)
        .Field("splatTexel", &GroundSurface::splatTexel)
        .Field("bermInner", &GroundSurface::bermInner)
        .Field("bermHeight", &GroundSurface::bermHeight)
        .Field("bermFace", &GroundSurface::bermFace)
        .Field("bermCrest", &GroundSurface::bermCrest)
        .Field("skirt", &GroundSurface::skirt)
        .Field("wear", &GroundSurface::wear)
        .Field("bareSlope", &GroundSurface::bareSlope);
}

}  // namespace gw
