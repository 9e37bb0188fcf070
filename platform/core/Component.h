// Component: everything attached to a GameObject, engine parts and game scripts alike.
// The World calls the lifecycle below in the order of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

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

/// The per-frame callbacks the World runs only for the components that override them.
enum FrameCallback : uint8_t {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kOnGUICallback = 8,
    kEveryFrameCallback = 15,
};

class Component : public std::enable_shared_from_this<Component> {
public:
    /// Makes a component of type T that knows which frame callbacks T overrides, so the
    /// World skips the others. A component made any other way gets every callback.
    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args);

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
    uint8_t callbacks_ = kEveryFrameCallback;  // FrameCallback bits its class overrides
    uint8_t listed_ = 0;                       // FrameCallback bits it is listed for now
    uint64_t order_ = 0;                       // creation order in its World
};

namespace detail {
// A callback counts as overridden unless `&T::fn` is plainly Component's own: a class
// that overrides it privately (or hides it) makes the check fail, and is called.
#define GW_KEEPS_BASE_CALLBACK(fn) \
    requires { requires std::is_same_v<decltype(&T::fn), void (Component::*)()>; }
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    uint8_t bits = 0;
    if constexpr (!GW_KEEPS_BASE_CALLBACK(FixedUpdate)) bits |= kFixedUpdateCallback;
    if constexpr (!GW_KEEPS_BASE_CALLBACK(Update)) bits |= kUpdateCallback;
    if constexpr (!GW_KEEPS_BASE_CALLBACK(LateUpdate)) bits |= kLateUpdateCallback;
    if constexpr (!GW_KEEPS_BASE_CALLBACK(OnGUI)) bits |= kOnGUICallback;
    return bits;
}
#undef GW_KEEPS_BASE_CALLBACK
}  // namespace detail

template <class T, class... Args>
std::shared_ptr<T> Component::Make(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->Component::callbacks_ = detail::FrameCallbacksOf<T>();
    return c;
}

}  // namespace gw
