// The drawn ground of a level: one mesh over the whole site, shaded with blended surfaces.
//
// GroundSurface, on a level's ground object, gathers what shapes the ground and draws it:
//   - the level site, flat, in the mesh of the object's MeshFilter (made when it wakes),
//     with an earth bank all round, its inner foot `bermInner` metres from the middle
//     (where the site's edge colliders stand), for the eye only, and dips under the water of
//     the GroundBasins anywhere under the level (a pond's);
//   - each TerrainCollider among its children (the mounds) drawn on its own heightfield's
//     grid and triangles, so that the truck drives on exactly what is drawn (but for a
//     mound's edge reaching into a basin, which dips with it); a mound gets a
//     MeshFilter and a MeshRenderer with the ground's material when the level starts. The
//     drawn ground is the highest of them at each place (as the depth test shows it);
//   - the SiteTracks anywhere under the level: tracks, pads and patches painted on it.
// The surfaces go to the material as a splat picture (see GroundLayers.h), read at the
// same place by the site and every mound, made only when frames are built (not headless,
// where nobody sees it). The site is drawn in 4 x 4 parts, and each part and each mound
// has its own copy of the material holding only the surfaces painted on it, so that the
// shader reads two or three of the five pictures on most of the ground. Everything is in the
// object's frame, the level's (no rotation).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/GroundLayers.h"
#include "platform/terrain/GroundPaint.h"

namespace gw {

class Material;
class Mesh;
class Texture;
class TerrainCollider;

/// A track, a pad or a patch of one surface on the ground: a line through `points` (in the
/// object's frame; y unused) `width` across, or a round patch when there is one point.
class SiteTrack : public Component {
    GW_TYPE(SiteTrack)
  public:
    GroundLayer surface = GroundLayer::Dirt;
    std::vector<Vec3> points;
    float width = 7;     // metres across
    float blend = 1.5f;  // metres over which its edge fades
    float shoulder = 0;  // metres of worn dirt either side

    /// The stroke it paints, in the world's x-z.
    GroundStroke Stroke() const;
};

/// Where the ground dips under water, round the object: the rectangle `halfSize` metres
/// from its middle to each side is all at least a quarter of `depth` down (so that a
/// trigger volume of that size is under a water plane that high), the shore a wandering
/// line with rounded corners beyond it, `depth` metres deep in the middle, and a muddy
/// bank `bank` metres wide round it.
class GroundBasin : public Component {
    GW_TYPE(GroundBasin)
  public:
    Vec2 halfSize{8, 8};
    float cornerRadius = 3.5f;
    float depth = 0.8f;
    float bank = 3;
};

class GroundSurface : public Component {
    GW_TYPE(GroundSurface)
  public:
    Vec2 size{204, 204};      // metres along x and z, centred on the object
    float cellSize = 4;       // metres between the site's grid lines (finer at the bank and basins)
    float splatTexel = 0.5f;  // metres per pixel of the splat picture
    float bermInner = 94.5f;  // metres from the middle to the bank's inner foot; 0: no bank
    float bermHeight = 2.8f;
    float bermFace = 2;       // metres each face of the bank spans
    float bermCrest = 1.5f;   // metres of flat top
    float skirt = 1;          // metres the edge sinks past the bank, to meet the far ground
    float wear = 0.5f;        // 0..1: how much open ground is worn to dirt
    float bareSlope = 0.45f;  // rise over run above which ground is bare dirt

    void Awake() override;
    void Start() override;

    /// The drawn ground's height at (x, z) in the object's frame: on the triangles drawn.
    float HeightAt(float x, float z) const;
    /// The surfaces at (x, z) in the object's frame.
    GroundWeights WeightsAt(float x, float z) const;
    /// The splat picture given to the material (null headless or before waking).
    const std::shared_ptr<Texture>& splat() const { return splat_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  private:
    // A drawn grid of heights: lines along x and z (rising), heights row-major (zs rows of
    // xs), at `offset` in this object's frame; each cell two triangles meeting on the
    // diagonal from its (x0, z1) corner to its (x1, z0) corner, as a Bullet heightfield's.
    struct Grid {
        std::vector<float> xs, zs, heights;
        Vec3 offset{0};
        bool Covers(float x, float z) const;
        float HeightAt(float x, float z) const;  // in this object's frame
        /// Its triangles; with `chunks` > 1, in chunks x chunks parts of its cells (rows of
        /// parts from -z, each from -x), so that each part can have its own material.
        std::shared_ptr<Mesh> MakeMesh(Vec2 size, int chunks = 1) const;
        /// The x-z corners of part `index` of MakeMesh's, in this object's frame.
        std::pair<Vec2, Vec2> PartBounds(int chunks, int index) const;
    };
    struct Mound {
        TerrainCollider* collider;
        Grid grid;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    struct Basin {
        Vec2 centre, halfSize;
        float radius, depth;
    };
    void Gather();
    float SiteShape(float x, float z) const;  // the flat site, its bank and basins
    float Dip(float x, float z) const;        // the basins' floor there (infinity: none)
    float Slope(float x, float z) const;
    std::vector<float> GridLines(float half, bool alongX) const;
    void BuildSplat();
    /// A copy of `base` with the splat picture, keeping of dirt, gravel, mud and asphalt only
    /// those painted between `lo` and `hi` (the shader reads only the surfaces it has).
    std::shared_ptr<Material> PieceMaterial(const Material& base, Vec2 lo, Vec2 hi) const;

    std::vector<Mound> mounds_;
    std::vector<Basin> basins_;
    GroundPaint paint_;
    Grid site_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Texture> splat_;
    std::vector<std::shared_ptr<Material>> materials_;  // the site's parts'
    static constexpr int kChunks = 4;                   // the site's parts along each side
};

}  // namespace gw
