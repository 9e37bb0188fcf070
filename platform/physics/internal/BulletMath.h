// Conversions between the engine's GLM maths and Bullet's, and the pose helpers the
// physics uses to place shapes. Internal to platform/physics and the Bullet packages.
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace gw {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToGw(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToGw(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}

/// A position and a rotation, unscaled.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToGw(const btTransform& t) { return {ToGw(t.getOrigin()), ToGw(t.getRotation())}; }

/// The product of the local scales up to the root (rotation ignored).
Vec3 LossyScale(const Transform& t);
/// The transform's world pose.
Pose WorldPose(const Transform& t);
/// The pose of `t` in the unscaled frame of `ancestor`, worked out from the local values
/// alone, so it stays bit-for-bit the same while nothing between the two moves.
Pose RelativePose(const Transform& t, const Transform& ancestor);
/// `pose` moved by `offset` given in its own frame.
Pose Offset(const Pose& pose, const Vec3& offset);

}  // namespace gw
