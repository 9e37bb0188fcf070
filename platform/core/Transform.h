// Transform: a GameObject's place in the hierarchy and its pose.
// Positions are in metres, angles in degrees, rotations as quaternions.
//
// The world pose is cached: a change marks the transform and its subtree stale, and a
// read works out again only what is stale, from the root down, with the same arithmetic
// as a walk up the parents would use (the results are the same to the bit).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace gw {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    /// Leaves the hierarchy: the parent forgets it and the children lose their parent, so
    /// that no transform ever names one that is gone.
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    /// A handle to this transform, empty once its object is gone.
    Ref<Transform> SelfRef();
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// The first direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Re-parents; with worldPositionStays the world pose is kept. Null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Changed();
    }
    /// Local Euler angles in degrees; reads back what was last set while unchanged since.
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    /// Turns by Euler angles in degrees about the object's own axes (Space::Self) or the
    /// world's. Rotate({0, a, 0}) is a turn about the object's own up axis.
    void Rotate(const Vec3& degrees, Space space = Space::Self);
    void Translate(const Vec3& delta, Space space = Space::Self);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const { return Cached().matrix; }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    /// Rises whenever this transform's world pose or scale may have changed (its own local
    /// values, an ancestor's, or its parent): compare it with a value kept from before.
    /// Taking it freshens the cached pose, so that the next change is sure to raise it.
    uint64_t changeStamp() const {
        Cached();
        return changeStamp_;
    }
    /// Rises whenever any transform anywhere changes parent.
    static uint64_t hierarchyStamp() { return hierarchyStamp_; }

private:
    friend class World;
    struct WorldPose {
        glm::mat4 matrix{1};
        glm::mat4 inverse{1};
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
    };
    /// Marks this transform and its subtree stale. A stale transform's descendants are
    /// all stale already (a read freshens the ancestors first), so marking stops there.
    void Changed();
    const WorldPose& Cached() const { return stale_ ? Refresh() : world_; }
    const WorldPose& Refresh() const;
    /// Leaves the parent's children without keeping the world pose (an object removed).
    void Unlink();

    static inline uint64_t nextStamp_ = 0;
    static inline uint64_t hierarchyStamp_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    // Beside the parent link, so that checking for a change touches one cache line.
    uint64_t changeStamp_ = ++nextStamp_;
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Vec3 eulerHint_{0, 0, 0};
    bool eulerHintValid_ = true;
    mutable WorldPose world_;
};

}  // namespace gw
