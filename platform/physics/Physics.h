// The one header a script includes for physics: rigid bodies, colliders, trigger
// volumes, the character controller and ray casts against the current World.
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gw {

class Physics {
public:
    /// Casts a ray in the current World; triggers are passed through. True on a hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1000.0f);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1000.0f);
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
};

}  // namespace gw
