/*
 * Links objects and components to their World. Switching an object, attaching a component or
 * enabling one is passed on to the World, while lookups and paths are worked out here from the
 * component list and the chain of parent transforms.
 */
#include "platform/core/GameObject.h"

#include <cstring>

#include "platform/core/World.h"

namespace gw {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) { world_->SetActive(*this, value); }

void GameObject::Attach(std::shared_ptr<Component> component) {
    // The owner must be set before the World is told, since transform() and world() go through it.
    component->owner_ = this;
    components_.push_back(component);
    world_->OnComponentAdded(*this, *component);
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed_ && typeName == c->TypeName()) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    // Setting the same value again returns early, so the World hears of real changes only.
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->world().OnComponentEnabledChanged(*this);
}

}  // namespace gw
