/*
 * Turns a checked plan into live objects in three passes inside one wake batch: Create makes the
 * objects and their components, SetFields fills in the values, and a last loop switches off the
 * inactive ones. LiveScene links the passes by keeping each live object under its plan index, so
 * Live and LiveBindings resolve a reference by plain lookup. The lookups have no bounds checks and
 * rely on the plan's indices being valid.
 */
#include "platform/scene/ScenePlan.h"

#include <stdexcept>

#include "platform/core/Log.h"

namespace gw {
namespace {

// Both outer vectors are sized to the plan before the first pass, since objects are not made in
// index order. components[i][c] is component c of plan object i, and a null objects[i] means that
// object has not been made yet.
struct LiveScene {
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<std::vector<std::shared_ptr<Component>>> components;
};

FieldValue Live(const PlanValue& v, const LiveScene& live);

FieldValue LiveBindings(const PlanValue::Bindings& plan, const LiveScene& live) {
    auto out = std::make_shared<FieldValue::Bindings>();
    for (const PlanBinding& b : plan) {
        EventBinding e;
        e.object = live.objects[b.object];
        // Index -1 means the object itself is the target, and the event's component handle stays
        // empty.
        if (b.component >= 0) e.component = live.components[b.object][b.component];
        e.targetType = b.targetType;
        e.operation = b.operation;
        e.hasArgument = b.hasArgument;
        if (b.hasArgument) e.argument = Live(b.argument, live);
        out->push_back(std::move(e));
    }
    FieldValue v;
    v.value = std::move(out);
    return v;
}

// Visit has one overload per alternative of PlanValue, so a new alternative needs one here. Lists
// recurse through Live, and a reference within a list is resolved like any other.
FieldValue Live(const PlanValue& v, const LiveScene& live) {
    struct Visit {
        const LiveScene& live;
        FieldValue operator()(std::monostate) const { return {}; }
        FieldValue operator()(bool b) const { return b; }
        FieldValue operator()(int64_t i) const { return i; }
        FieldValue operator()(double d) const { return d; }
        FieldValue operator()(const std::string& s) const { return s; }
        FieldValue operator()(const PlanValue::List& l) const {
            FieldValue::ListValue out;
            out.reserve(l.size());
            for (const PlanValue& e : l) out.push_back(Live(e, live));
            return out;
        }
        FieldValue operator()(PlanValue::ObjectRef r) const { return live.objects[r.object]; }
        FieldValue operator()(PlanValue::ComponentRef r) const {
            return live.components[r.object][r.component];
        }
        FieldValue operator()(const PlanValue::Bindings& b) const { return LiveBindings(b, live); }
    };
    return std::visit(Visit{live}, v.value);
}

// Parents are made before their children, whatever the order of the file.
void Create(const ScenePlan& plan, size_t i, World& world, int sceneId, Transform* outer,
            LiveScene& live) {
    // The object may already exist as the parent of an earlier one. If object 0 has parent 1,
    // Create(0) makes 1 and then 0; the loop's own call for 1 ends here.
    if (live.objects[i]) return;
    const PlanObject& spec = plan.objects[i];
    Transform* parent = outer;
    if (spec.parent >= 0) {
        // The recursion climbs to a root, so it needs parents without loops. Only roots use
        // `outer`; other objects hang under their plan parent.
        Create(plan, static_cast<size_t>(spec.parent), world, sceneId, outer, live);
        parent = &live.objects[spec.parent]->transform();
    }
    auto object = world.CreateObjectShared(spec.name, parent);
    object->tag = spec.tag;
    object->sceneId = sceneId;
    // The plan's pose is local, so it is set on the local values after the object has its parent.
    object->transform().SetLocalPosition(spec.position);
    object->transform().SetLocalEulerAngles(spec.rotation);
    object->transform().SetLocalScale(spec.scale);
    for (const PlanComponent& c : spec.components) {
        auto component = c.type->create();
        object->Attach(component);
        live.components[i].push_back(std::move(component));
    }
    live.objects[i] = std::move(object);
}

void SetFields(const ScenePlan& plan, size_t i, const LiveScene& live) {
    const PlanObject& spec = plan.objects[i];
    for (size_t c = 0; c < spec.components.size(); ++c) {
        const PlanComponent& pc = spec.components[c];
        Component& component = *live.components[i][c];
        for (const FieldInfo& f : pc.type->fields)
            if (f.nameReferences) f.nameReferences(component);  // fields the file leaves out too
        // Each field has its own try block, so one that fails is logged and the rest are still
        // set.
        for (const PlanField& f : pc.fields) {
            const FieldInfo* info = pc.type->FindField(f.name);
            try {
                if (info) info->set(component, Live(f.value, live));
            } catch (const std::exception& e) {
                // Checked when the file was read; an asset can still vanish in between.
                Log::Error(plan.file + ": object \"" + spec.id + "\", field \"" + pc.type->name +
                           "." + f.name + "\": " + e.what());
            }
        }
        if (!pc.enabled) component.SetEnabled(false);
    }
}

}  // namespace

int ScenePlan::IndexOf(std::string_view id) const {
    // A linear search; ids are unique in a plan, so the first match is the only one.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<GameObject>> ScenePlan::Instantiate(World& world, int sceneId,
                                                                Transform* parent) const {
    LiveScene live;
    live.objects.resize(objects.size());
    live.components.resize(objects.size());
    {
        // Every object exists and has its fields before the first Awake runs. `live`
        // holds every new object until the batch has ended: the World's batch keeps
        // plain pointers, and an Awake may destroy a sibling at once.
        World::WakeBatch batch(world);
        // The passes cannot be merged: a field of object 0 may refer to object 5, which must exist
        // by then.
        for (size_t i = 0; i < objects.size(); ++i) Create(*this, i, world, sceneId, parent, live);
        for (size_t i = 0; i < objects.size(); ++i) SetFields(*this, i, live);
        // Objects are switched off while the batch is still open, so an inactive object is already
        // inactive when waking begins.
        for (size_t i = 0; i < objects.size(); ++i)
            if (!objects[i].active) live.objects[i]->SetActive(false);
    }
    return live.objects;
}

}  // namespace gw
