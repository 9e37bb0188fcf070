/*
 * Checks and evaluates the keys of one track. Problem must have returned an empty text before
 * Apply runs, because Apply uses positions found in times to index values or flags and tests no
 * sizes itself. An active track switches the whole object, while the other properties go to its
 * local transform.
 */
#include "platform/packages/AnimationTrack.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

std::string AnimationTrack::Problem() const {
    const size_t keys = property == TrackProperty::Active ? flags.size() : values.size();
    if (times.empty()) return "it has no keys";
    if (keys != times.size()) return "it has " + std::to_string(times.size()) + " times but " + std::to_string(keys) + " values";
    // Equal times pass this test and make a jump: with times 0, 1, 1, 2 and t = 1, Apply picks the
    // later of the two equal keys.
    if (!std::is_sorted(times.begin(), times.end())) return "its times do not rise";
    return {};
}

void AnimationTrack::Apply(GameObject& target, float t) const {
    // The last key at or before t, and how far t is towards the next one.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t at = next == 0 ? 0 : next - 1;
    if (property == TrackProperty::Active) {
        target.SetActive(flags[at]);
        return;
    }
    Vec3 v = values[at];
    // Before the first key next is 0, and from the last key on it equals times.size(); both hold
    // values[at] without blending. With keys at 1 and 3, t = 1.5 blends by 0.25.
    if (next > 0 && next < times.size() && times[next] > times[at])
        v = glm::mix(values[at], values[next], (t - times[at]) / (times[next] - times[at]));
    Transform& tr = target.transform();
    switch (property) {
        case TrackProperty::Position: tr.SetLocalPosition(v); break;
        case TrackProperty::Rotation: tr.SetLocalEulerAngles(v); break;
        case TrackProperty::Scale: tr.SetLocalScale(v); break;
        case TrackProperty::Active: break;
    }
}

GW_REGISTER(AnimationTrack) {
    type.Field("clip", &AnimationTrack::clip)
        .Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("times", &AnimationTrack::times)
        .Field("values", &AnimationTrack::values)
        .Field("flags", &AnimationTrack::flags)
        .Field("loop", &AnimationTrack::loop);
}

}  // namespace gw
