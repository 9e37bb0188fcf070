// The drawn ground of a level: one mesh over the whole site, shaded with blended surfaces.
//
// GroundSurface, on a level's ground object, gathers what shapes the ground and makes the
// mesh of the object's MeshFilter from it once it wakes:
//   - the TerrainColliders among its children (the mounds): the mesh follows their
//     heightfields, so the truck drives on what is drawn; flat ground elsewhere;
//   - an earth bank all round, its inner foot `bermInner` metres from the middle (where the
//     site's edge colliders stand), for the eye only;
//   - GroundBasins anywhere under the level (a pond's): the ground dips under their water;
//   - SiteTracks anywhere under the level: tracks, pads and patches painted on the ground.
// The surfaces go to the renderer's material as a splat picture (see GroundLayers.h), made
// only when frames are built (not headless, where nobody sees it).
// Everything is in the object's frame, which is the level's (no rotation).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/GroundLayers.h"
#include "platform/terrain/GroundPaint.h"

namespace gw {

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
    float width = 7;      // metres across
    float blend = 1.5f;   // metres over which its edge fades
    float shoulder = 0;   // metres of worn dirt either side

    /// The stroke it paints, in the world's x-z.
    GroundStroke Stroke() const;
};

/// Where the ground dips under water: a rectangle with rounded corners round the object,
/// `halfSize` metres from its middle to its shore, `depth` metres deep at the middle, with a
/// muddy bank `bank` metres wide. The shore only ever lies outside the rectangle, so that
/// a trigger volume of the same size is all under water.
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
    float cellSize = 2;       // metres between the mesh's grid lines (finer at the bank and basins)
    float splatTexel = 0.5f;  // metres per pixel of the splat picture
    float bermInner = 94.5f;  // metres from the middle to the bank's inner foot; 0: no bank
    float bermHeight = 2.8f;
    float bermFace = 2;       // metres each face of the bank spans
    float bermCrest = 1.5f;   // metres of flat top
    float wear = 0.5f;        // 0..1: how much open ground is worn to dirt
    float bareSlope = 0.45f;  // rise over run above which ground is bare dirt

    void Awake() override;

    /// The drawn ground's height at (x, z) in the object's frame: on the mesh's triangles.
    float HeightAt(float x, float z) const;
    /// The surfaces at (x, z) in the object's frame.
    GroundWeights WeightsAt(float x, float z) const;
    /// The splat picture given to the material (null headless or before waking).
    const std::shared_ptr<Texture>& splat() const { return splat_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

private:
    struct Mound {
        const TerrainCollider* collider;
        Vec3 offset;  // its position in this object's frame
    };
    struct Basin {
        Vec2 centre, halfSize;
        float radius, depth;
    };
    void Gather();
    float Shape(float x, float z) const;  // the height the grid is made from
    float Slope(float x, float z) const;
    std::vector<float> GridLines(float half, bool alongX) const;
    void BuildMesh();
    void BuildSplat();

    std::vector<Mound> mounds_;
    std::vector<Basin> basins_;
    GroundPaint paint_;
    std::vector<float> xs_, zs_;  // grid lines, rising
    std::vector<float> heights_;  // row-major: zs_ rows of xs_
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Texture> splat_;
};

}  // namespace gw
