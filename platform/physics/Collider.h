// Collider: the shape of an object for physics, solid or a trigger volume.
// A collider moves with the nearest Rigidbody on its object or an ancestor; without one
// it is static and moves only with its transform. Trigger volumes report entering and
// leaving colliders through Component::OnTriggerEnter / OnTriggerExit.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class PhysicsWorld;
class Rigidbody;

/// What a collider looks like to the physics, in the collider's own frame before scale.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Plane, Heightfield };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};  // box: full edge lengths, metres
    float radius = 0.5f;  // sphere, capsule: metres
    float height = 2.0f;  // capsule: total height with both caps, metres
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    // heightfield: gridPoints x gridPoints heights (row-major, z rows of x) from 0 to
    // size.y, one grid cell size.x by size.z metres, centred on the object
    std::shared_ptr<const std::vector<float>> heights;
    int gridPoints = 0;
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
    GW_TYPE(Collider)
public:
    bool isTrigger = false;  // a volume that reports contacts and blocks nothing
    Vec3 center{0, 0, 0};    // offset of the shape in the object's frame, metres

    ~Collider() override;
    /// The shape to build; read again before every physics step, so it may change.
    virtual ShapeDesc Shape() const = 0;
    /// The Rigidbody this collider moves with (on its object or the nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// False for colliders that never ride on a Rigidbody (ground planes, characters).
    virtual bool MovesWithBody() const { return true; }

private:
    friend class BulletScene;
    PhysicsWorld* system_ = nullptr;  // set while the physics knows this collider
};

}  // namespace gw
