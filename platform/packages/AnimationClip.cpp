/*
 * Evaluates the keyed curves of model clips and keeps one table through which a clip is found by
 * name. Sample turns a time into a raw Vec4, and Apply narrows that to a position, a scale or a
 * unit quaternion and writes it to the target's local transform. Register fills the table and Find
 * reads it; a resolver handed to AssetRegistry during static initialisation leads to the same
 * Find.
 */
#include "platform/packages/AnimationClip.h"

#include <algorithm>
#include <map>

#include "platform/core/Transform.h"

namespace gw {
namespace {

// Keys hold a rotation as (x, y, z, w), while this constructor takes w first.
Quat AsQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 AsVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& Registered() {
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> byName;
    return byName;
}

std::shared_ptr<Asset> Resolve(std::string_view name) { return AnimationClip::Find(name); }

[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(AnimationClip::kTypeName, Resolve), true);

}  // namespace

Vec4 ClipChannel::Sample(float t) const {
    const bool cubic = interpolation == ClipInterpolation::CubicSpline;
    // A cubic key fills three entries: key 2 has its in-tangent at 6, its value at 2 * 3 + 1 = 7
    // and its out-tangent at 8.
    const auto value = [&](size_t key) { return values[cubic ? key * 3 + 1 : key]; };
    if (times.empty()) return Vec4(0);
    if (t <= times.front()) return value(0);
    if (t >= times.back()) return value(times.size() - 1);
    // The end checks leave t between the first and last key, so next is at least 1 and a valid
    // index. With times 0, 1, 3 and t = 1.5, next is 2, at is 1 and u is 0.25.
    const size_t next = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t at = next - 1;
    const float span = times[next] - times[at];
    if (interpolation == ClipInterpolation::Step || span <= 0) return value(at);
    const float u = (t - times[at]) / span;
    if (cubic) {
        // Hermite between the two keys: the out-tangent of the first, the in-tangent of the next.
        const float u2 = u * u, u3 = u2 * u;
        // Tangents are per second, so span scales them to the 0..1 range of u.
        const Vec4 v = (2 * u3 - 3 * u2 + 1) * value(at) + span * (u3 - 2 * u2 + u) * values[at * 3 + 2] +
                       (-2 * u3 + 3 * u2) * value(next) + span * (u3 - u2) * values[next * 3];
        return property == ClipProperty::Rotation ? AsVec4(glm::normalize(AsQuat(v))) : v;
    }
    if (property == ClipProperty::Rotation) return AsVec4(glm::slerp(AsQuat(value(at)), AsQuat(value(next)), u));
    return glm::mix(value(at), value(next), u);
}

void ClipChannel::Apply(Transform& target, float t) const {
    const Vec4 v = Sample(t);
    switch (property) {
        case ClipProperty::Position: target.SetLocalPosition(Vec3(v)); break;
        case ClipProperty::Rotation: target.SetLocalRotation(glm::normalize(AsQuat(v))); break;
        case ClipProperty::Scale: target.SetLocalScale(Vec3(v)); break;
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Find(std::string_view name) {
    auto it = Registered().find(name);
    return it == Registered().end() ? nullptr : it->second;
}

void AnimationClip::Register(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    clip->name = name;
    Registered()[name] = std::move(clip);
}

}  // namespace gw
