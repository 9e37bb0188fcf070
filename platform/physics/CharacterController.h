// CharacterController: an upright capsule that walks, slides along walls, steps up small
// ledges, follows the ground and falls under gravity, without being pushed by forces.
// It counts as a moving collider for trigger volumes (it reports and is reported).
//
// Give it a horizontal walking velocity each step with SetVelocity; the physics moves it
// during its step and writes the position back to the transform. Setting the transform
// position teleports it. Its turning is the transform's own: the capsule stays upright.
#pragma once

#include "platform/physics/Collider.h"

namespace gw {

class CharacterController : public Collider {
    GW_TYPE(CharacterController)
public:
    float radius = 0.3f;      // metres
    float height = 1.8f;      // metres, both caps included
    float stepOffset = 0.3f;  // highest ledge it walks up, metres
    float slopeLimit = 45.0f;  // steepest walkable slope, degrees

    CharacterController() { center = Vec3(0, 0.9f, 0); }
    ShapeDesc Shape() const override;

    /// Walking velocity in metres per second; the vertical part is ignored (gravity rules it).
    void SetVelocity(const Vec3& v) { walk_ = Vec3(v.x, 0, v.z); }
    Vec3 walkVelocity() const { return walk_; }
    /// True when it stood on the ground after the last physics step.
    bool isGrounded() const { return grounded_; }

protected:
    bool MovesWithBody() const override { return false; }

private:
    friend class BulletScene;
    Vec3 walk_{0, 0, 0};
    bool grounded_ = false;
};

}  // namespace gw
