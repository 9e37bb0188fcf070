/*
 * Parses the JSON of a scene or prefab and builds a ScenePlan, stopping at the first fault.
 * PlanBuilder first registers every object, copying in the plans of prefab instances, and queues
 * parent names, field values and overrides as jobs. Once all ids are known it resolves the
 * parents, checks the depth, reads the fields and applies the overrides, in that order. Faults
 * travel as SceneFault exceptions inside the builder, and Parse turns them into a failed
 * PlanResult.
 */
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/ValueReader.h"

namespace gw {
namespace {

// A prefab's plan is copied into the scene's: its indices move by the copy's offset.
void Shift(PlanValue& v, int offset) {
    // Only object indices move; a component index counts within its object and stays. With offset
    // 10, component 1 of object 2 becomes component 1 of object 12. Values that hold no reference
    // match no branch and are left alone.
    if (auto* o = std::get_if<PlanValue::ObjectRef>(&v.value))
        o->object += offset;
    else if (auto* c = std::get_if<PlanValue::ComponentRef>(&v.value))
        c->object += offset;
    else if (auto* l = std::get_if<PlanValue::List>(&v.value))
        for (PlanValue& e : *l) Shift(e, offset);
    else if (auto* b = std::get_if<PlanValue::Bindings>(&v.value))
        for (PlanBinding& e : *b) {
            e.object += offset;
            // A binding's argument can be a reference too, so it needs the same shift.
            Shift(e.argument, offset);
        }
}

// Objects nest at most this deep (a root is level 1). No scene of ours comes near it;
// the engine walks hierarchies by recursion, so a file may not build a deeper one.
constexpr int kMaxLevels = 100;

// '/' is reserved for the ids made when a prefab is copied in, such as "lamp/bulb"; a written id
// can therefore never collide with one of those.
bool IsValidId(const std::string& id) {
    return !id.empty() && id.find_first_of("/:@") == std::string::npos;
}

// The default prefab source. The plan it returns is shared and const, so Instance copies objects
// out of it.
PlanResult FromResources(std::string_view name) {
    auto found = Resources::Find(name);
    if (!found) return PlanResult::Fail(found.error);
    return {(*found.value)->plan, {}};
}

class PlanBuilder {
  public:
    // An empty `prefabs` function selects Resources as the source; a caller can pass its own to
    // supply prefabs from elsewhere.
    PlanBuilder(const std::string& file, FileKind kind, const PrefabSource& prefabs)
        : kind_(kind),
          prefabs_(prefabs ? prefabs : PrefabSource(FromResources)),
          plan_(std::make_shared<ScenePlan>()) {
        plan_->file = file;
    }

    std::shared_ptr<ScenePlan> Build(const Json& doc) {
        if (!doc.is_object())
            throw SceneFault(File() + ": expected a JSON object {\"objects\": [...]}");
        CheckKeys(doc, {"objects"}, File());
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw SceneFault(File() + ": expected \"objects\": a list of objects");
        // Registers every object, nested and copied ones included, before any reference is looked
        // up, so a parent or a reference may name an object further down the file.
        Entries(doc["objects"], -1, 1);
        ResolveParents();
        CheckLevels();
        // Made only now because it resolves references through the plan and ids_, and no object is
        // added after this point.
        const ValueReader reader(*plan_, ids_);
        ReadFields(reader);
        // Overrides come after the plain fields, since overriding replaces a value already in the
        // component's list.
        for (const OverrideJob& job : overrides_)
            ApplyOverride(*job.overrides, job.root, reader, job.instance, true, job.placeholder);
        if (kind_ == FileKind::Prefab) CheckSingleRoot();
        return plan_;
    }

  private:
    // Jobs hold indices, not pointers to objects, because plan_->objects moves its elements as it
    // grows.
    struct ParentLink {
        int object;
        std::string parent;
    };
    // `value` points into the JSON document, so the document must outlive Build. The same holds
    // for OverrideJob.
    struct FieldJob {
        int object;
        int component;
        std::string field;
        const Json* value;
    };
    struct OverrideJob {
        int root;
        std::string instance;
        const Json* overrides;
        bool placeholder;  // a model's stand-in, which has none of the model's inner objects
    };

    const std::string& File() const { return plan_->file; }
    std::string At(const std::string& id) const { return File() + ": object \"" + id + "\""; }
    [[noreturn]] void Fail(const std::string& id, const std::string& what) const {
        throw SceneFault(At(id) + ": " + what);
    }
    [[noreturn]] void Fail(const std::string& id, const std::string& field,
                           const std::string& what) const {
        throw SceneFault(At(id) + ", field \"" + field + "\": " + what);
    }

    void Entries(const Json& list, int parent, int level) {
        for (const Json& entry : list) Entry(entry, parent, level);
    }

    void Entry(const Json& j, int parent, int level) {
        // Counts entries in reading order, nested ones included, to name an object whose id is not
        // yet known. If the first object has two children, the next top-level object is "#4".
        const std::string number = "#" + std::to_string(++entries_);
        if (!j.is_object())
            throw SceneFault(File() + ": object " + number + ": expected a JSON object, got " +
                             DescribeJson(j));
        if (!j.contains("id") || !j["id"].is_string())
            throw SceneFault(File() + ": object " + number +
                             ": every object needs an \"id\" (a text)");
        const std::string id = j["id"].get<std::string>();
        if (!IsValidId(id)) Fail(id, "an id is a non-empty text without '/', ':' or '@'");
        // The presence of "prefab" alone decides the form; each form then rejects the keys of the
        // other.
        const int index = j.contains("prefab") ? Instance(j, id) : Plain(j, id);
        if (parent >= 0) {
            if (j.contains("parent"))
                Fail(id,
                     "an object inside \"children\" takes its parent from there; it has \"parent\" "
                     "too");
            // Nesting gives the parent's index at once. A parent given by name waits in parents_,
            // because that object may not be registered yet.
            plan_->objects[index].parent = parent;
        } else if (j.contains("parent")) {
            if (!j["parent"].is_string())
                Fail(id, "parent",
                     "expected the id of an object, got " + DescribeJson(j["parent"]));
            parents_.push_back({index, j["parent"].get<std::string>()});
        }
        if (j.contains("children")) {
            if (!j["children"].is_array())
                Fail(id, "children",
                     "expected a list of objects, got " + DescribeJson(j["children"]));
            // Checked before descending, so the recursion through Entries stays bounded too. An
            // object at level 100 may have an empty "children" list. Depth gained through "parent"
            // names or prefab copies is left to CheckLevels.
            if (level >= kMaxLevels && !j["children"].empty())
                Fail(id, "children", TooDeep());
            Entries(j["children"], index, level + 1);
        }
    }

    int Plain(const Json& j, const std::string& id) {
        CheckKeys(j,
                  {"id", "name", "tag", "active", "transform", "parent", "children", "components"},
                  At(id));
        PlanObject o;
        o.id = id;
        // The id serves as the name unless ReadBasics finds a "name".
        o.name = id;
        ReadBasics(j, o, id);
        // Registered before its components are read, because Components works on the object
        // through its index in the plan.
        const int index = Register(std::move(o));
        if (j.contains("components")) Components(j["components"], index);
        return index;
    }

    // Only the keys present are written. Plain objects thus keep their defaults, and overrides,
    // which use this too, keep the prefab's values.
    void ReadBasics(const Json& j, PlanObject& o, const std::string& id) const {
        if (j.contains("name")) o.name = Text(j["name"], id, "name");
        if (j.contains("tag")) o.tag = Text(j["tag"], id, "tag");
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                Fail(id, "active", "expected true or false, got " + DescribeJson(j["active"]));
            o.active = j["active"].get<bool>();
        }
        if (j.contains("transform")) Transform(j["transform"], o, id);
    }

    std::string Text(const Json& v, const std::string& id, const std::string& field) const {
        if (!v.is_string()) Fail(id, field, "expected a text, got " + DescribeJson(v));
        return v.get<std::string>();
    }

    void Transform(const Json& t, PlanObject& o, const std::string& id) const {
        if (!t.is_object())
            Fail(id, "transform",
                 "expected {\"position\", \"rotation\", \"scale\"}, got " + DescribeJson(t));
        CheckKeys(t, {"position", "rotation", "scale"}, At(id) + ", field \"transform\"");
        const std::pair<const char*, Vec3*> parts[] = {
            {"position", &o.position}, {"rotation", &o.rotation}, {"scale", &o.scale}};
        // Each part is optional: an override with only "position" leaves the prefab's rotation and
        // scale as they were.
        for (auto [key, out] : parts) {
            if (!t.contains(key)) continue;
            const Json& v = t[key];
            const bool ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() &&
                            v[2].is_number();
            if (!ok)
                Fail(id, std::string("transform.") + key,
                     "expected a list of 3 numbers, got " + DescribeJson(v));
            // The range is tested on the double, before the value is narrowed to float below.
            for (const Json& n : v)
                if (std::string why = FieldTraits<Vec3>::Type().OutOfRange(n.get<double>()); !why.empty())
                    Fail(id, std::string("transform.") + key, why);
            *out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        }
    }

    void Components(const Json& list, int index) {
        const std::string id = plan_->objects[index].id;
        if (!list.is_array())
            Fail(id, "components", "expected a list of components, got " + DescribeJson(list));
        for (const Json& c : list) {
            if (!c.is_object())
                Fail(id, "components",
                     "expected {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(c));
            CheckKeys(c, {"type", "enabled", "fields"}, At(id) + ", component");
            if (!c.contains("type") || !c["type"].is_string())
                Fail(id, "a component needs \"type\": a registered type name");
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            if (!type) Fail(id, "unknown component type \"" + typeName + "\"");
            // A type can be registered and still have no create function; ScenePlan calls create
            // without a test, so such a type must stop here.
            if (!type->create) Fail(id, typeName + " is not a component a scene can add");
            PlanComponent pc;
            pc.type = type;
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    Fail(id, typeName + ".enabled",
                         "expected true or false, got " + DescribeJson(c["enabled"]));
                pc.enabled = c["enabled"].get<bool>();
            }
            auto& components = plan_->objects[index].components;
            // Added before its fields are read, because a FieldJob names its component by index,
            // here the last one.
            components.push_back(std::move(pc));
            if (c.contains("fields"))
                Fields(c["fields"], index, static_cast<int>(components.size()) - 1);
        }
    }

    void Fields(const Json& fields, int index, int component) {
        const std::string& id = plan_->objects[index].id;
        const TypeInfo* type = plan_->objects[index].components[component].type;
        if (!fields.is_object())
            Fail(id, type->name, "\"fields\" must be a JSON object, got " + DescribeJson(fields));
        for (const auto& [name, value] : fields.items()) {
            if (IsCommentKey(name)) continue;
            // Names are checked now and values later. ReadFields relies on this when it uses the
            // field's info without a null test.
            if (!type->FindField(name))
                Fail(id, type->name + "." + name, type->name + " has no field \"" + name + "\"");
            // The value may refer to an object that comes later, so it is only queued.
            fields_.push_back({index, component, name, &value});
        }
    }

    int Instance(const Json& j, const std::string& id) {
        // Tested before CheckKeys so that the message can point to "overrides" instead of just
        // calling the key unknown.
        for (const char* key : {"name", "tag", "active", "transform", "components"})
            if (j.contains(key))
                Fail(id,
                     std::string("a prefab instance takes \"") + key + "\" inside \"overrides\"");
        CheckKeys(j, {"id", "prefab", "parent", "children", "overrides"}, At(id));
        const std::string name = Text(j["prefab"], id, "prefab");
        if (!IsSafeAssetName(name)) Fail(id, "prefab", "\"" + name + "\" is not a resource name");
        const PlanResult found = prefabs_(name);
        if (!found) Fail(id, "prefab \"" + name + "\": " + found.error);
        const ScenePlan& prefab = **found.value;
        // Copies go to the end of the plan, so index k of the prefab becomes offset + k. With 4
        // objects already present, a prefab of 3 takes indices 4 to 6, and a parent index of 0
        // becomes 4.
        const int offset = static_cast<int>(plan_->objects.size());
        int root = -1;
        for (size_t k = 0; k < prefab.objects.size(); ++k) {
            PlanObject o = prefab.objects[k];
            const bool isRoot = o.parent < 0;
            // The root need not come first, as a prefab file may list a child before its parent.
            if (isRoot && root < 0) root = offset + static_cast<int>(k);
            // For an instance "lamp", the root takes the id "lamp" and an inner "bulb" becomes
            // "lamp/bulb". Nesting adds up: "arm/hand" from a prefab within the prefab becomes
            // "lamp/arm/hand".
            o.id = isRoot ? id : id + "/" + o.id;
            if (o.parent >= 0) o.parent += offset;
            // References in these values are already resolved, but against the prefab's own
            // numbering. `o` is a copy, so the shared plan stays unchanged.
            for (PlanComponent& c : o.components)
                for (PlanField& f : c.fields) Shift(f.value, offset);
            Register(std::move(o));
        }
        if (root < 0) Fail(id, "prefab \"" + name + "\" has no objects");
        if (j.contains("overrides")) overrides_.push_back({root, id, &j["overrides"], prefab.placeholder});
        return root;
    }

    // The one way into plan_->objects, which keeps ids_ and the indices in step. It also catches a
    // duplicate id, whether written in the file or made from an instance.
    int Register(PlanObject o) {
        const int index = static_cast<int>(plan_->objects.size());
        if (!ids_.emplace(o.id, index).second) Fail(o.id, "the id is used twice");
        plan_->objects.push_back(std::move(o));
        return index;
    }

    void ResolveParents() {
        for (const ParentLink& link : parents_) {
            const std::string& id = plan_->objects[link.object].id;
            // ids_ holds the inner objects of instances as well, so a parent may be given as
            // "lamp/bulb".
            auto it = ids_.find(link.parent);
            if (it == ids_.end())
                Fail(id, "parent", "no object \"" + link.parent + "\" in this file");
            // A direct self-reference gets its own message; longer loops are found by CheckLevels.
            if (it->second == link.object) Fail(id, "parent", "an object cannot be its own parent");
            plan_->objects[link.object].parent = it->second;
        }
    }

    static std::string TooDeep() {
        return "objects nest more than " + std::to_string(kMaxLevels) + " levels deep here";
    }

    // Each object's level in one pass: walk up to an object whose level is known, then
    // number the walk on the way back. Meeting the walk itself is a loop.
    void CheckLevels() const {
        const auto& objects = plan_->objects;
        // Real levels start at 1, so 0 and -1 are free to serve as marks.
        constexpr int kUnknown = 0, kOnWalk = -1;
        std::vector<int> level(objects.size(), kUnknown);
        std::vector<int> walk;
        for (size_t i = 0; i < objects.size(); ++i) {
            walk.clear();
            int at = static_cast<int>(i);
            while (at >= 0 && level[at] == kUnknown) {
                level[at] = kOnWalk;
                walk.push_back(at);
                at = objects[at].parent;
            }
            // Every finished walk has had its marks replaced by levels, so a mark met here belongs
            // to the current walk and the parents lead back into it.
            if (at >= 0 && level[at] == kOnWalk)
                Fail(objects[at].id, "parent", "the parents form a loop");
            // A walk that ends past a root starts numbering at 1, otherwise one below the known
            // ancestor. If 0 has parent 1 and 1 has the root 2 as parent, the walk is 0, 1, 2 and,
            // in reverse, 2 gets level 1, 1 gets 2 and 0 gets 3.
            int next = at >= 0 ? level[at] + 1 : 1;
            for (auto it = walk.rbegin(); it != walk.rend(); ++it, ++next) {
                level[*it] = next;
                if (next > kMaxLevels) Fail(objects[*it].id, "parent", TooDeep());
            }
        }
    }

    void ReadFields(const ValueReader& reader) {
        for (const FieldJob& job : fields_) {
            PlanObject& o = plan_->objects[job.object];
            PlanComponent& c = o.components[job.component];
            const FieldInfo* info = c.type->FindField(job.field);
            // The object id and "Type.field" go along so that a fault in the value can name its
            // place.
            c.fields.push_back({job.field, reader.Read(*job.value, info->type, o.id,
                                                       c.type->name + "." + job.field)});
        }
    }

    // Overrides of a prefab instance: the root's name, tag, active flag, transform and
    // "Type.field" values, and the same for inner objects under "objects" by their id.
    void ApplyOverride(const Json& j, int target, const ValueReader& reader,
                       const std::string& instance, bool root, bool placeholder = false) {
        const std::string id = plan_->objects[target].id;
        if (!j.is_object()) Fail(id, "overrides", "expected a JSON object, got " + DescribeJson(j));
        // Only the instance's root accepts "objects". Overrides of inner objects do not nest; a
        // deeper one is addressed from the root by its longer id, such as "arm/hand".
        if (root)
            CheckKeys(j, {"name", "tag", "active", "transform", "fields", "objects"},
                      At(id) + ", overrides");
        else
            CheckKeys(j, {"name", "tag", "active", "transform", "fields"}, At(id) + ", overrides");
        ReadBasics(j, plan_->objects[target], id);
        if (j.contains("fields")) OverrideFields(j["fields"], target, reader);
        if (!j.contains("objects")) return;
        if (!j["objects"].is_object())
            Fail(id, "overrides.objects", "expected a JSON object keyed by the prefab's ids");
        for (const auto& [inner, value] : j["objects"].items()) {
            if (IsCommentKey(inner)) continue;
            // Inner ids are looked up under the instance's prefix: "bulb" in "lamp" is
            // "lamp/bulb". The prefab's own root id is not found this way, since the copy bears
            // the instance's id; its values are overridden at the top level.
            auto it = ids_.find(instance + "/" + inner);
            if (it == ids_.end() && placeholder) continue;  // the model's error is told already
            if (it == ids_.end())
                Fail(id, "overrides.objects", "the prefab has no object \"" + inner + "\"");
            ApplyOverride(value, it->second, reader, instance, false);
        }
    }

    void OverrideFields(const Json& fields, int target, const ValueReader& reader) {
        PlanObject& o = plan_->objects[target];
        if (!fields.is_object())
            Fail(o.id, "overrides.fields", "expected a JSON object of \"Type.field\": value");
        for (const auto& [key, value] : fields.items()) {
            if (IsCommentKey(key)) continue;
            // The first dot splits the key, so any further dots belong to the field name.
            const size_t dot = key.find('.');
            if (dot == std::string::npos)
                Fail(o.id, key, "an override names its field as \"Type.field\"");
            const std::string typeName = key.substr(0, dot), field = key.substr(dot + 1);
            PlanComponent* component = nullptr;
            // The first component in list order that is of the named type or derives from it is
            // taken. With two of the same type, the second cannot be reached by an override.
            for (PlanComponent& c : o.components)
                if (!component && c.type->IsA(typeName)) component = &c;
            if (!component) Fail(o.id, key, "the object has no " + typeName + " component");
            const FieldInfo* info = component->type->FindField(field);
            if (!info) Fail(o.id, key, typeName + " has no field \"" + field + "\"");
            PlanValue v = reader.Read(value, info->type, o.id, key);
            auto& list = component->fields;
            // A value the prefab already sets is replaced in place, which keeps one entry per
            // field; a field it leaves out is added at the end.
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const PlanField& f) { return f.name == field; });
            if (it != list.end())
                it->value = std::move(v);
            else
                list.push_back({field, std::move(v)});
        }
    }

    // Runs once the parents are resolved, as an object with a "parent" name counts as a root until
    // then. An empty prefab fails too. Instance depends on this rule: it gives a root the
    // instance's id, so a second root would be a duplicate.
    void CheckSingleRoot() const {
        int roots = 0;
        for (const PlanObject& o : plan_->objects) roots += o.parent < 0;
        if (roots != 1)
            throw SceneFault(File() + ": a prefab has exactly one root object; this one has " +
                             std::to_string(roots));
    }

    FileKind kind_;
    PrefabSource prefabs_;
    std::shared_ptr<ScenePlan> plan_;
    // Maps each id to its index in plan_->objects.
    std::unordered_map<std::string, int> ids_;
    std::vector<ParentLink> parents_;
    std::vector<FieldJob> fields_;
    std::vector<OverrideJob> overrides_;
    int entries_ = 0;
};

}  // namespace

PlanResult SceneReader::Parse(std::string_view text, const std::string& file, FileKind kind,
                              const PrefabSource& prefabs) {
    try {
        // The document lives in this scope because the builder's queued jobs point into it until
        // Build returns.
        const Json doc = ParseSceneJson(text, file);
        PlanBuilder builder(file, kind, prefabs);
        return {builder.Build(doc), {}};
    } catch (const SceneFault& e) {
        // SceneFault messages already begin with the file; those of the JSON library below do not,
        // so it is added there.
        return PlanResult::Fail(e.what());
    } catch (const Json::exception& e) {
        return PlanResult::Fail(file + ": " + e.what());
    }
}

PlanResult SceneReader::ReadFile(const std::string& path, FileKind kind,
                                 const PrefabSource& prefabs) {
    std::string text;
    // The path doubles as the file name in messages, both here and in the plan.
    if (!ReadTextFile(path, text)) return PlanResult::Fail(UnreadableFile(path));
    return Parse(text, path, kind, prefabs);
}

}  // namespace gw
