// AnimationClip: a named clip read from a model file ("Idle", "Walk"), shared by every
// copy of the model like its meshes. Each channel moves one property of one object
// below the model's root: its local position, rotation (a quaternion) or scale, keyed
// in seconds and blended by step, straight line (rotations along the sphere) or cubic
// spline with in and out tangents. An Animator lists the clips it can play and plays
// them by name, looping.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace gw {

class Transform;

enum class ClipProperty { Position, Rotation, Scale };
enum class ClipInterpolation { Linear, Step, CubicSpline };

struct ClipChannel {
    std::string path;            // the moved object below the animator's ("" its own)
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;    // seconds, rising
    /// One value per key; three per key for a cubic spline (in-tangent, value,
    /// out-tangent). Positions and scales use xyz; rotations are (x, y, z, w).
    std::vector<Vec4> values;

    /// The value at `t` seconds (held before the first key and after the last).
    Vec4 Sample(float t) const;
    /// Puts `target` where this channel has it at `t` seconds.
    void Apply(Transform& target, float t) const;
};

class AnimationClip : public Asset {
    GW_ASSET(AnimationClip)
public:
    std::string clipName;                // the name an animator plays it by
    std::vector<ClipChannel> channels;
    float length = 0;                    // seconds: the latest key of any channel
    bool loop = true;

    /// The clip registered under `name` (a model's: "Worker.glb#clip1:Walk"), or null.
    static std::shared_ptr<AnimationClip> Find(std::string_view name);
    /// Makes `clip` findable under `name` (replacing one of that name).
    static void Register(const std::string& name, std::shared_ptr<AnimationClip> clip);
};

}  // namespace gw
