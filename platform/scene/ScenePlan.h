// ScenePlan: a scene or prefab file after it was read and checked, with every reference
// already turned into the index of an object (and of a component on it). Nothing in a
// plan can fail to resolve, so making it live never stops half-way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace gw {

struct PlanBinding;

/// A field value of a plan: JSON data with its references resolved to plan indices.
struct PlanValue {
    struct ObjectRef {
        int object = -1;
    };
    struct ComponentRef {
        int object = -1;
        int component = -1;  // index in that object's component list
    };
    using List = std::vector<PlanValue>;
    using Bindings = std::vector<PlanBinding>;
    std::variant<std::monostate, bool, int64_t, double, std::string, List, ObjectRef, ComponentRef,
                 Bindings>
        value;
};

/// One event binding: a target (object, or a component on it), an operation, an argument.
struct PlanBinding {
    int object = -1;
    int component = -1;      // -1: the object's own operations ("GameObject")
    std::string targetType;  // registered type name of the target
    std::string operation;
    bool hasArgument = false;
    PlanValue argument;
};

struct PlanField {
    std::string name;
    PlanValue value;
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlanField> fields;  // in file order; an override replaces by name
};

struct PlanObject {
    std::string id;  // unique in the plan; "instance/inner" inside prefab instances
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0, 0, 0};  // local, metres
    Vec3 rotation{0, 0, 0};  // local Euler angles, degrees
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index in the plan; -1: a root
    std::vector<PlanComponent> components;
};

class ScenePlan {
  public:
    std::string file;                 // where it was read from, for messages
    bool placeholder = false;         // stands in for a model file that could not be read
    std::vector<PlanObject> objects;  // file order (a parent may come after its child)

    /// Index of the object with this id, or -1.
    int IndexOf(std::string_view id) const;
    /// Makes every object live inside one WakeBatch (all wake before any starts), the
    /// roots under `parent` when given. Returns the live objects in plan order.
    std::vector<std::shared_ptr<GameObject>> Instantiate(World& world, int sceneId,
                                                         Transform* parent = nullptr) const;
};

}  // namespace gw
