/*
 * Turns a collider's shape description and scale into a Bullet collision shape that the caller
 * owns. MakeShape looks the kind up in a table and calls its builder, with a box for a kind the
 * table lacks. Builders apply the absolute scale, so a mirrored object gets an ordinary shape; the
 * plane ignores size and scale alike.
 */
#include "platform/physics/internal/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/BulletMath.h"

namespace gw {
namespace {

constexpr float kMinSize = 0.001f;    // metres
constexpr float kBoxMargin = 0.04f;   // Bullet's usual margin, kept inside the box

float Largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> MakeBox(const ShapeKey& k) {
    const Vec3 half = glm::max(glm::abs(k.desc.size * k.scale) * 0.5f, Vec3(kMinSize));
    // kMinSize bounds each half extent, not the full side. The margin below stays 0.04 until the
    // smallest half extent drops under 0.16; at 0.1 it is 0.025.
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // A margin wider than the box would turn it inside out.
    box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(const ShapeKey& k) {
    const float s = std::max(Largest(k.scale.x, k.scale.y), std::abs(k.scale.z));
    return std::make_unique<btSphereShape>(std::max(kMinSize, k.desc.radius * s));
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ShapeKey& k) {
    const int axis = std::clamp(k.desc.direction, 0, 2);
    const float across = Largest(k.scale[(axis + 1) % 3], k.scale[(axis + 2) % 3]);
    const float radius = std::max(kMinSize, k.desc.radius * across);
    // The described height includes both caps, while Bullet takes the straight part alone: height
    // 2 and radius 0.5 at scale 1 leave 1. A height below the diameter leaves 0, a sphere.
    const float straight = std::max(0.0f, k.desc.height * std::abs(k.scale[axis]) - 2 * radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

std::unique_ptr<btCollisionShape> MakePlane(const ShapeKey&) {
    return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}

// Bullet reads the heights where they lie, so the shape keeps them. Its vertical range is
// made symmetric about 0 so that the grid's 0 height sits at the object's origin.
class HeightfieldShape : public btHeightfieldTerrainShape {
public:
    // Bases are initialised before members, so heights->data() is read before the pointer is moved
    // from.
    HeightfieldShape(std::shared_ptr<const std::vector<float>> heights, int n, float top)
        : btHeightfieldTerrainShape(n, n, heights->data(), 1.0f, -top, top, 1, PHY_FLOAT, false),
          heights_(std::move(heights)) {}

private:
    std::shared_ptr<const std::vector<float>> heights_;
};

std::unique_ptr<btCollisionShape> MakeHeightfield(const ShapeKey& k) {
    const int n = k.desc.gridPoints;
    // The count must match the grid exactly, since Bullet reads n * n floats through a bare
    // pointer.
    if (!k.desc.heights || n < 2 || k.desc.heights->size() != size_t(n) * size_t(n)) return MakePlane(k);
    auto shape = std::make_unique<HeightfieldShape>(k.desc.heights, n, std::max(k.desc.size.y, kMinSize));
    // The grid has unit spacing, so size.x and size.z become the distance between points; size.y
    // has already set the vertical range.
    shape->setLocalScaling(ToBt(glm::abs(Vec3(k.desc.size.x, 1, k.desc.size.z) * k.scale)));
    return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    using Kind = ShapeDesc::Kind;
    using Maker = std::unique_ptr<btCollisionShape> (*)(const ShapeKey&);
    static constexpr struct {
        Kind kind;
        Maker make;
    } kMakers[] = {{Kind::Box, MakeBox}, {Kind::Sphere, MakeSphere}, {Kind::Capsule, MakeCapsule}, {Kind::Plane, MakePlane},
                     {Kind::Heightfield, MakeHeightfield}};
    for (const auto& m : kMakers)
        if (m.kind == key.desc.kind) return m.make(key);
    return MakeBox(key);
}

}  // namespace gw
