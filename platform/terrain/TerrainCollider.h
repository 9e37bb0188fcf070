// TerrainCollider: ground with height. A square grid of heights made from hills and
// levelled along roads, simulated as a static heightfield and, when the object has a
// MeshFilter, drawn as the mesh of that filter. Heights are in the object's frame, from 0
// (the level of the site) up to the highest hill; the grid is centred on the object.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace gw {

class Mesh;

class TerrainCollider : public Collider {
    GW_TYPE(TerrainCollider)
public:
    Vec3 size{200, 8, 200};   // x, z: the grid's extent in metres; y: the highest ground
    int resolution = 81;      // grid points along each side (2 .. 257)
    std::vector<Vec3> hills;  // each hill's top: x, height, z
    float hillRadius = 20;    // metres from a hill's top to where it meets the level ground
    std::vector<Vec3> roads;  // points of the road line (x, z; y unused): level ground along it
    float roadWidth = 10;     // metres either side of the road line kept level
    float roadBlend = 10;     // metres over which the ground rises from the road

    ShapeDesc Shape() const override;
    void Awake() override;
    /// The ground's height at (x, z) in the object's frame, between grid points bilinear.
    float HeightAt(float x, float z) const;
    /// Grid points along each side: `resolution` kept to its range.
    int gridPoints() const;

protected:
    bool MovesWithBody() const override { return false; }

private:
    void Build() const;
    float Sample(float x, float z) const;  // the height the grid is made from

    mutable std::shared_ptr<const std::vector<float>> heights_;  // row-major, z rows of x
    mutable int n_ = 0;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace gw
