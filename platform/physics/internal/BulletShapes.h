// Builds Bullet collision shapes from the colliders' shape descriptions.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "platform/physics/Collider.h"

namespace gw {

/// A shape and the scale it was built for; a change of either means a rebuild.
struct ShapeKey {
    ShapeDesc desc;
    Vec3 scale{1, 1, 1};
    bool operator==(const ShapeKey&) const = default;
};

/// The Bullet shape for `key`, scaled; sizes too small to simulate are raised to 1 mm.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key);

}  // namespace gw
