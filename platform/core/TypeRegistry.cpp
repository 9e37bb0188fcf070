/*
 * Does the run-time work of the registry: it words and checks field types, finds fields and
 * operations by name, and runs operations on scene targets. Types arrive one by one with their
 * bases known only by name, and the first lookup after a registration merges inherited members in.
 * An invoked event finds each binding's operation here and runs it through TypeRegistry::Call,
 * which also starts a returned sequence. Asset resolvers and the data root sit in function-local
 * statics, so start-up code may use them in whatever order it runs.
 */
#include "platform/core/TypeRegistry.h"

#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace gw {

std::string FieldType::Describe() const {
    switch (kind) {
        case Kind::None: return "nothing";
        case Kind::Bool: return "true or false";
        case Kind::Int: return "a whole number";
        case Kind::Float: return "a number";
        case Kind::String: return "a text";
        case Kind::Vec2: return "a list of 2 numbers";
        case Kind::Vec3: return "a list of 3 numbers";
        case Kind::Vec4: return "a list of 4 numbers";
        case Kind::Object: return "an object reference (\"@id\")";
        case Kind::Component: return "a reference to a " + refType + " (\"@id\" or \"@id:" + refType + "\")";
        case Kind::Asset: return "the name of a " + refType;
        // Recurses into the element, so a list of Vec3 reads "a list of a list of 3 numbers".
        case Kind::List: return "a list of " + (element ? element->Describe() : std::string("values"));
        case Kind::Event: return "a list of event bindings";
    }
    return "a value";
}

std::string FieldType::OutOfRange(int64_t value) const {
    // Both ends are allowed. For a field of -128 to 127, 127 passes and 200 gives "200 is out of
    // range (-128 to 127)".
    if (value >= minInt && value <= maxInt) return {};
    return std::to_string(value) + " is out of range " + IntRange();
}

std::string FieldType::IntRange() const {
    return "(" + std::to_string(minInt) + " to " + std::to_string(maxInt) + ")";
}

std::string FieldType::OutOfRange(double value) const {
    // NaN and infinity fail here whatever the limit is.
    if (std::isfinite(value) && std::abs(value) <= maxMagnitude) return {};
    std::ostringstream out;
    out << value << " is out of range (a finite number of at most " << maxMagnitude << " either way)";
    return out.str();
}

double FieldValue::Number() const {
    if (Is<int64_t>()) return static_cast<double>(As<int64_t>());
    if (Is<double>()) return As<double>();
    return 0;
}

std::string FieldValue::ToString() const {
    std::ostringstream out;
    if (IsNull()) out << "null";
    else if (Is<bool>()) out << (As<bool>() ? "true" : "false");
    else if (Is<int64_t>()) out << As<int64_t>();
    else if (Is<double>()) out << As<double>();
    else if (Is<std::string>()) out << '"' << As<std::string>() << '"';
    else if (Is<ListValue>()) out << "a list of " << As<ListValue>().size();
    else if (Is<std::shared_ptr<GameObject>>()) out << "an object";
    else if (Is<std::shared_ptr<Component>>()) out << "a component";
    else out << "event bindings";
    return out.str();
}

void BadValue(const char* expected, const FieldValue& got) {
    throw std::invalid_argument(std::string("expected ") + expected + ", got " + got.ToString());
}

// A component stands for the object it sits on. A null component or another kind of value gives
// null, which the reference fields turn into a BadValue error.
std::shared_ptr<GameObject> ObjectOf(const FieldValue& v) {
    if (v.Is<std::shared_ptr<GameObject>>()) return v.As<std::shared_ptr<GameObject>>();
    if (v.Is<std::shared_ptr<Component>>()) {
        const auto& c = v.As<std::shared_ptr<Component>>();
        if (c) return c->gameObject().shared_from_this();
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // Each type counts as a Component without declaring it. The other names come from the merged
    // `bases`, so ask this of a type obtained through Find or Types.
    if (typeName == name || typeName == Component::kTypeName) return true;
    for (const std::string& b : bases)
        if (b == typeName) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, because registrations run during static initialization, where the order
    // between source files is not fixed.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const char* name) {
    auto& slot = types_[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    // Makes the next lookup merge again. Types merged before are not given their inherited members
    // twice, as those are now found by name and skipped.
    resolved_ = false;
    return *slot;
}

void TypeRegistry::ResolveBases() const {
    if (resolved_) return;
    resolved_ = true;
    // Flatten each type's chain once: inherited fields and operations come first.
    std::map<std::string, bool, std::less<>> done;
    std::function<void(TypeInfo&)> resolve = [&](TypeInfo& t) {
        if (done[t.name]) return;
        // Marked before going into the bases, so a base shared by several types is merged once and
        // a circular declaration ends instead of recursing forever.
        done[t.name] = true;
        std::vector<std::string> bases;
        std::vector<FieldInfo> fields;
        std::vector<OpInfo> ops;
        for (const std::string& b : t.directBases) {
            auto it = types_.find(b);
            // Kept even when the base was never registered, so IsA still answers for its name;
            // there are just no members to inherit.
            bases.push_back(b);
            if (it == types_.end()) continue;
            // The base must be complete first, because its own inherited members are copied along
            // with it.
            resolve(*it->second);
            bases.insert(bases.end(), it->second->bases.begin(), it->second->bases.end());
            // A field the type declares itself hides the inherited one of the same name.
            for (const FieldInfo& f : it->second->fields)
                if (!t.FindField(f.name)) fields.push_back(f);
            for (const OpInfo& o : it->second->ops)
                if (!t.FindOp(o.name)) ops.push_back(o);
        }
        t.bases = std::move(bases);
        // Base fields go in front: a base with "a" and a type with "b" give a, b. Operations are
        // appended behind the type's own instead.
        t.fields.insert(t.fields.begin(), fields.begin(), fields.end());
        t.ops.insert(t.ops.end(), ops.begin(), ops.end());
    };
    for (auto& [name, t] : types_) resolve(*t);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    ResolveBases();
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

bool TypeRegistry::Call(OpTarget target, const OpInfo& op, const FieldValue& arg) const {
    GameObject* object = target.object;
    const char* script = target.component ? target.component->TypeName() : "GameObject";
    bool ok = false;
    std::optional<Sequence> sequence;
    const std::string what = op.name;
    // The target's own world comes first; without an object the current world serves, and with
    // neither nothing runs and the result is false.
    World* world = object ? &object->world() : World::CurrentOrNull();
    if (!world) return false;
    ok = world->SafeCall(object, script, what.c_str(), [&] { sequence = op.call(target, arg); });
    // A sequence needs an object to run on, so one returned without an object is dropped, though
    // the call still counts as done.
    if (ok && sequence && object) world->StartSequence(*object, target.component, std::move(*sequence));
    return ok;
}

bool TypeRegistry::Call(GameObject& object, Component* component, std::string_view opName,
                        const FieldValue& arg) const {
    // Goes by the component's own type name, so operations of a derived class and those it
    // inherits are both found. A null component means the object's own operations.
    const TypeInfo* type = Find(component ? component->TypeName() : "GameObject");
    const OpInfo* op = type ? type->FindOp(opName) : nullptr;
    if (!op) {
        Log::Error("'" + object.Path() + "': " + (component ? component->TypeName() : "GameObject") +
                   " has no operation '" + std::string(opName) + "'");
        return false;
    }
    return Call(OpTarget{&object, component}, *op, arg);
}

void Event::Invoke(const FieldValue& value) const {
    for (const EventBinding& b : bindings) {
        // The locked pointer keeps the object alive while its operation runs, even if that
        // operation lets go of the last other handle.
        auto object = b.object.lock();
        // An object can be marked destroyed while handles still hold it, so both are checked. A
        // failed binding is logged and skipped, and the ones after it still run.
        if (!object || object->IsDestroyed()) {
            Log::Error("An event's target object was destroyed (operation '" + b.operation + "')");
            continue;
        }
        Component* component = nullptr;
        if (b.targetType != "GameObject") {
            auto c = b.component.lock();
            if (!c || c->IsDestroyed()) {
                Log::Error("'" + object->Path() + "': the event's target " + b.targetType + " was destroyed");
                continue;
            }
            component = c.get();
        }
        const TypeInfo* type = TypeRegistry::Instance().Find(b.targetType);
        const OpInfo* op = type ? type->FindOp(b.operation) : nullptr;
        if (!op) {
            Log::Error("'" + object->Path() + "': " + b.targetType + " has no operation '" + b.operation + "'");
            continue;
        }
        // An argument fixed in the binding wins over the value the event was raised with.
        const FieldValue& arg = b.hasArgument ? b.argument : value;
        TypeRegistry::Instance().Call(OpTarget{object.get(), component}, *op, arg);
    }
    for (const auto& l : listeners_) {
        // Looked up again for each listener. Without a world the listener is called directly, so
        // what it throws reaches the caller of Invoke and the remaining listeners are not called.
        World* w = World::CurrentOrNull();
        if (w) w->SafeCall(nullptr, "event", "listener", [&] { l(value); });
        else l(value);
    }
}

// The object's own operations, for widget bindings that switch panels on and off.
GW_REGISTER_AS(GameObject, "GameObject") { type.Op("SetActive", &GameObject::SetActive); }

}  // namespace gw

namespace gw {
namespace {
std::map<std::string, AssetRegistry::Resolver, std::less<>>& Resolvers() {
    static std::map<std::string, AssetRegistry::Resolver, std::less<>> r;
    return r;
}
}  // namespace

void AssetRegistry::SetResolver(std::string_view typeName, Resolver resolver) {
    Resolvers()[std::string(typeName)] = std::move(resolver);
}

std::shared_ptr<Asset> AssetRegistry::Resolve(std::string_view typeName, std::string_view name) {
    auto it = Resolvers().find(typeName);
    // Null when the type has no resolver, which HasResolver can tell apart; otherwise the
    // resolver's answer is passed on as it is.
    return it == Resolvers().end() ? nullptr : it->second(name);
}

bool AssetRegistry::HasResolver(std::string_view typeName) { return Resolvers().count(typeName) > 0; }

namespace {
std::string& DataRootDir() {
    static std::string root;
    return root;
}
}  // namespace

void AssetRegistry::SetDataRoot(std::string dir) { DataRootDir() = std::move(dir); }

const std::string& AssetRegistry::DataRoot() { return DataRootDir(); }

std::string AssetRegistry::ResourceFolder(std::string_view kind) {
    // With root "data" and kind "Fonts" the result is "data/Resources/Fonts"; an empty root leaves
    // the path relative, without a leading slash.
    std::string path = DataRootDir().empty() ? std::string() : DataRootDir() + "/";
    return path.append("Resources/").append(kind);
}

bool IsSafeAssetName(std::string_view name) {
    if (name.empty()) return false;
    // True at the start of every part between slashes. "ui/icon.png" passes, "../x" stops at its
    // leading dot, and "ui/" fails at the end because its last part is empty.
    bool partStart = true;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') return false;
        if (c == '/') {
            if (partStart) return false;  // empty part: "a//b", "/a"
            partStart = true;
            continue;
        }
        if (partStart && c == '.') return false;  // ".", "..", hidden files
        partStart = false;
    }
    return !partStart;
}

}  // namespace gw
