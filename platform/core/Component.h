// Component: everything attached to a GameObject, engine parts and game scripts alike.
// The World calls the lifecycle below in the order of the frame.
#pragma once

#include <memory>

#include "platform/core/Ref.h"

namespace gw {

class GameObject;
class Transform;
class Collider;
class World;

/// Declares a component's registered type name inside its class.
#define GW_TYPE(Name)                                          \
public:                                                        \
    static constexpr const char* kTypeName = #Name;            \
    const char* TypeName() const override { return kTypeName; } \
                                                               \
private:

class Component : public std::enable_shared_from_this<Component> {
public:
    static constexpr const char* kTypeName = "Component";
    virtual ~Component() = default;
    virtual const char* TypeName() const { return kTypeName; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component's callbacks (its sequences go on).
    void SetEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsStarted() const { return started_; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    Ref<T> SelfRef() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Lifecycle, called by the World.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace gw
