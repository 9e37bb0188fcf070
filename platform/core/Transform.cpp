/*
 * Stores only local position, rotation and scale, and derives the world pose from them on demand.
 * Setters write the local values and call Changed, which marks the subtree stale; the next read
 * goes through Cached to Refresh, which brings the parent's pose up to date first. World-space
 * setters convert their input into the parent's space before storing it. Parent and child links
 * are raw pointers, so every change of parent updates both sides.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace gw {

Transform::~Transform() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->Changed();
    }
}

Ref<Transform> Transform::SelfRef() {
    // Shares the owner's reference count but points at this member, so the handle follows the
    // object's lifetime.
    return Ref<Transform>(std::shared_ptr<Transform>(owner_->shared_from_this(), this));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) ThrowIndex("child", index, children_.size());
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name == name) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so each one counts as its own child; SetParent thereby refuses
    // itself as a parent too.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    // Read before the links change, since both go through the old parent. Local scale is not
    // adjusted, so world size may differ afterwards.
    const Vec3 wp = position();
    const Quat wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyStamp_;
    Changed();
    if (worldPositionStays) SetPositionAndRotation(wp, wr);
    owner_->world().OnParentChanged(*owner_);
}

void Transform::Unlink() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    ++hierarchyStamp_;
    Changed();
}

void Transform::Changed() {
    // Raised before the early return, so a second change still shows on this transform even when
    // nobody read the pose in between.
    changeStamp_ = ++nextStamp_;
    if (stale_) return;
    stale_ = inverseStale_ = true;
    for (Transform* c : children_) c->Changed();
}

const Transform::WorldPose& Transform::Refresh() const {
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
        const WorldPose& up = parent_->Cached();
        world_.matrix = up.matrix * local;
        world_.position = Vec3(up.matrix * glm::vec4(localPosition_, 1.0f));
        // Composed from quaternions, not taken out of the matrix, where scale is mixed in.
        world_.rotation = up.rotation * localRotation_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
    }
    stale_ = false;
    inverseStale_ = true;
    return world_;
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    eulerHintValid_ = false;
    Changed();
}

Vec3 Transform::localEulerAngles() const {
    return eulerHintValid_ ? eulerHint_ : QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    // Many angles give one quaternion: 370 degrees set here reads back as 370, where a conversion
    // back could not tell it from 10.
    eulerHint_ = degrees;
    eulerHintValid_ = true;
    Changed();
}

Vec3 Transform::position() const { return Cached().position; }

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quat Transform::rotation() const { return Cached().rotation; }

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(const Vec3& degrees, Space space) {
    const Quat turn = EulerToQuat(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // normalizing keeps rounding errors from piling up over many turns.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * turn));
    else
        SetRotation(glm::normalize(turn * rotation()));
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(Cached().matrix * glm::vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Comes first because a refresh replaces the matrix and marks the inverse stale; the inverse
    // is then computed once per refreshed pose.
    Cached();
    if (inverseStale_) {
        world_.inverse = glm::inverse(world_.matrix);
        inverseStale_ = false;
    }
    return Vec3(world_.inverse * glm::vec4(world, 1.0f));
}

}  // namespace gw
