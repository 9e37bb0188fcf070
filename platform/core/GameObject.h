// GameObject: a named, tagged scene object with a Transform and components.
// Objects are switched on and off with SetActive; they are created and destroyed
// through the World.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace gw {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; its subtree follows (OnEnable / OnDisable).
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component; on an active object it wakes and enables at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = Component::Make<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Attaches a component made elsewhere (the scene loader).
    void Attach(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> GetRef() const {
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !c->destroyed_) return Ref<T>(t);
        return {};
    }
    template <class T>
    T* GetComponentInChildren() {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// The first component whose registered type name is `typeName`, or null.
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(shared_from_this()); }
    /// The path of object names from the scene root, joined by "/".
    std::string Path() const;

    /// Rises with every object made: objects in scene (creation) order have rising serials.
    uint64_t serial() const { return serial_; }
    /// The serial of the last object made anywhere: it changes whenever an object is made.
    static uint64_t LastSerial() { return nextSerial_; }

    int sceneId = 0;          // the scene load that made it; 0 for objects made in code
    bool keepAlive = false;   // kept across scene loads (set on the root)
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class World;
    static inline uint64_t nextSerial_ = 0;
    World* world_;
    uint64_t serial_ = ++nextSerial_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool pendingWake_ = false;     // made inside a WakeBatch that has not ended yet
    uint32_t activation_ = 0;      // bumped each time it leaves the active hierarchy
    long long destroyAtNs_ = -1;   // pending destruction time on the game clock
};

}  // namespace gw
