// AnimationTrack: one curve of a keyframe clip, kept on the Animator's object. A clip
// is every track with the same `clip` name; it lasts until its latest key and loops
// when any of its tracks says so. A track moves one property of the object at `path`
// below the animator's object ("" is the object itself, "Arm/Bucket" a grandchild):
// "position", "rotation" (local Euler degrees) or "scale" from `values`, blended in a
// straight line between keys, or "active" from `flags`, switched at each key.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/FieldKinds.h"

namespace gw {

enum class TrackProperty { Position, Rotation, Scale, Active };

inline constexpr EnumName<TrackProperty> kTrackPropertyNames[] = {
    {"position", TrackProperty::Position}, {"rotation", TrackProperty::Rotation},
    {"scale", TrackProperty::Scale},       {"active", TrackProperty::Active}};

template <>
struct FieldTraits<TrackProperty> : NamedEnumTraits<TrackProperty, kTrackPropertyNames> {};

class AnimationTrack : public Component {
    GW_TYPE(AnimationTrack)
public:
    std::string clip;                  // the clip it belongs to
    std::string path;                  // the moved object, below the animator's object
    TrackProperty property = TrackProperty::Position;
    std::vector<float> times;          // seconds from the clip's start, rising
    std::vector<Vec3> values;          // one per time (position, rotation, scale)
    std::vector<bool> flags;           // one per time (active)
    bool loop = false;

    /// The time of the last key (0 when none).
    float length() const { return times.empty() ? 0.0f : times.back(); }
    /// An empty text when the keys are usable, else what is wrong with them.
    std::string Problem() const;
    /// Puts `target` where this track has it at `t` seconds.
    void Apply(GameObject& target, float t) const;
};

}  // namespace gw
