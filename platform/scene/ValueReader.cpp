/*
 * Turns scene JSON into PlanValues by a recursive walk led by the FieldType: Read packs the place
 * names into a Where, Value switches on the kind, and lists and event bindings come back to Value
 * for their elements and arguments. References are looked up in the id map and the plan the reader
 * was built on, so objects, ids and component types must be in place before Read is called; a
 * reference can then point at an object further down the file. Failed checks end in Fail, which
 * throws, so the caller gets a finished value or none.
 */
#include "platform/scene/ValueReader.h"

#include "platform/core/Asset.h"

namespace gw {

using Kind = FieldType::Kind;

PlanValue ValueReader::Read(const Json& value, const FieldType& type, const std::string& objectId,
                            const std::string& field) const {
    return Value(value, type, Where{objectId, field});
}

PlanValue ValueReader::Value(const Json& v, const FieldType& type, const Where& where) const {
    PlanValue out;
    switch (type.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) Expected(where, type, v);
            out.value = v.get<bool>();
            return out;
        case Kind::Int:
            // A JSON 2.0 is stored as a float and is refused here, although it is a whole number.
            if (!v.is_number_integer()) Expected(where, type, v);
            // 9223372036854775808 passes the integer test as an unsigned number but would turn
            // negative in get<int64_t>(), where the range check could accept it, so it is stopped
            // first.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
                Fail(where, DescribeJson(v) + " is out of range " + type.IntRange());
            if (std::string why = type.OutOfRange(v.get<int64_t>()); !why.empty()) Fail(where, why);
            out.value = v.get<int64_t>();
            return out;
        case Kind::Float:
            // Whole numbers pass too: 3 is read as 3.0.
            if (!v.is_number()) Expected(where, type, v);
            if (std::string why = type.OutOfRange(v.get<double>()); !why.empty()) Fail(where, why);
            out.value = v.get<double>();
            return out;
        case Kind::String:
            if (!v.is_string()) Expected(where, type, v);
            out.value = v.get<std::string>();
            return out;
        case Kind::Vec2:
            return Vector(v, type, 2, where);
        case Kind::Vec3:
            return Vector(v, type, 3, where);
        case Kind::Vec4:
            return Vector(v, type, 4, where);
        case Kind::Object:
            return ObjectRef(v, type, where);
        case Kind::Component:
            return ComponentRef(v, type, where);
        case Kind::Asset:
            return AssetName(v, type, where);
        case Kind::List:
            return List(v, type, where);
        case Kind::Event:
            return Bindings(v, where);
        case Kind::None:
            break;
    }
    // Kind::None breaks out to here. Fail does not return, so no value has to follow it.
    Fail(where, "takes no value");
}

PlanValue ValueReader::Vector(const Json& v, const FieldType& type, int size,
                              const Where& where) const {
    // The length must match exactly: a Vec3 given [1, 2] is refused, not padded. The type's range
    // is then applied to each number on its own.
    if (!v.is_array() || v.size() != static_cast<size_t>(size)) Expected(where, type, v);
    PlanValue::List items;
    for (const Json& e : v) {
        if (!e.is_number()) Expected(where, type, v);
        if (std::string why = type.OutOfRange(e.get<double>()); !why.empty()) Fail(where, why);
        PlanValue n;
        n.value = e.get<double>();
        items.push_back(std::move(n));
    }
    PlanValue out;
    out.value = std::move(items);
    return out;
}

PlanValue ValueReader::ObjectRef(const Json& v, const FieldType& type, const Where& where) const {
    if (v.is_null()) return {};
    std::string id, typeName;
    // An object field takes only the plain "@id" form; "@door:Lock" is refused even if the object
    // has that component.
    if (!SplitRef(v, id, typeName) || !typeName.empty()) Expected(where, type, v);
    PlanValue out;
    out.value = PlanValue::ObjectRef{Object(id, where)};
    return out;
}

PlanValue ValueReader::ComponentRef(const Json& v, const FieldType& type,
                                    const Where& where) const {
    if (v.is_null()) return {};
    std::string id, typeName;
    if (!SplitRef(v, id, typeName)) Expected(where, type, v);
    const int object = Object(id, where);
    if (!typeName.empty()) {
        const TypeInfo* named = TypeRegistry::Instance().Find(typeName);
        if (!named) Fail(where, "unknown type \"" + typeName + "\" in " + DescribeJson(v));
        // The written type may be narrower than the field's but must be a kind of it. Testing this
        // before the search gives a wrong type its own message instead of "has no component".
        if (!named->IsA(type.refType)) Fail(where, typeName + " is not a " + type.refType);
    }
    // Without a written type the field's own type is searched for. If several components match,
    // the first in the object's order is taken.
    const int component = ComponentOf(object, typeName.empty() ? type.refType : typeName);
    if (component < 0)
        Fail(where, "object \"" + id + "\" has no " + (typeName.empty() ? type.refType : typeName) +
                        " component");
    PlanValue out;
    out.value = PlanValue::ComponentRef{object, component};
    return out;
}

PlanValue ValueReader::AssetName(const Json& v, const FieldType& type, const Where& where) const {
    if (v.is_null()) return {};
    if (!v.is_string()) Expected(where, type, v);
    const std::string name = v.get<std::string>();
    // A missing resolver is reported apart from an unknown name, since no spelling of the name
    // could then pass.
    if (!AssetRegistry::HasResolver(type.refType))
        Fail(where, "no " + type.refType + " assets can be found by name");
    // The lookup only proves that the name resolves; the plan keeps the name, not the asset.
    if (!AssetRegistry::Resolve(type.refType, name))
        Fail(where, "unknown " + type.refType + " \"" + name + "\"");
    PlanValue out;
    out.value = name;
    return out;
}

PlanValue ValueReader::List(const Json& v, const FieldType& type, const Where& where) const {
    if (!v.is_array()) Expected(where, type, v);
    PlanValue::List items;
    // The index is added to the place name at each level, so a fault in a nested list reads like
    // "Type.field[0][2]".
    for (size_t i = 0; i < v.size(); ++i)
        items.push_back(Value(v[i], *type.element,
                              Where{where.objectId, where.field + "[" + std::to_string(i) + "]"}));
    PlanValue out;
    out.value = std::move(items);
    return out;
}

PlanValue ValueReader::Bindings(const Json& v, const Where& where) const {
    // Unlike a reference, an event field does not accept null; an empty array gives an empty
    // binding list.
    if (!v.is_array()) Expected(where, FieldType(Kind::Event), v);
    PlanValue::Bindings bindings;
    for (size_t i = 0; i < v.size(); ++i)
        bindings.push_back(
            Binding(v[i], Where{where.objectId, where.field + "[" + std::to_string(i) + "]"}));
    PlanValue out;
    out.value = std::move(bindings);
    return out;
}

PlanBinding ValueReader::Binding(const Json& v, const Where& where) const {
    if (!v.is_object())
        Fail(where,
             "expected an event binding {\"target\": \"@id:Type\", \"call\": \"Operation\"}, got " +
                 DescribeJson(v));
    CheckKeys(v, {"target", "call", "arg"},
              plan_.file + ": object \"" + where.objectId + "\", field \"" + where.field + "\"");
    // Presence is tested before the keys are read, because indexing a const JSON object with a
    // missing key is undefined behaviour in this library.
    if (!v.contains("target")) Fail(where, "the binding has no \"target\"");
    if (!v.contains("call") || !v["call"].is_string())
        Fail(where, "the binding needs \"call\": the name of an operation");
    std::string id, typeName;
    if (!SplitRef(v["target"], id, typeName))
        Fail(where, "\"target\" must be \"@id\" or \"@id:Type\", got " + DescribeJson(v["target"]));
    PlanBinding b;
    b.object = Object(id, where);
    // "@id" and "@id:GameObject" both mean the object itself, so the component index keeps its
    // default.
    b.targetType = "GameObject";
    if (!typeName.empty() && typeName != "GameObject") {
        if (!TypeRegistry::Instance().Find(typeName))
            Fail(where, "unknown type \"" + typeName + "\" in \"target\"");
        b.component = ComponentOf(b.object, typeName);
        if (b.component < 0) Fail(where, "object \"" + id + "\" has no " + typeName + " component");
        // The component's actual type replaces the written one, so a target that names a base type
        // can still call an operation found on the derived type.
        b.targetType = plan_.objects[b.object].components[b.component].type->name;
    }
    b.operation = v["call"].get<std::string>();
    const TypeInfo* target = TypeRegistry::Instance().Find(b.targetType);
    const OpInfo* op = target ? target->FindOp(b.operation) : nullptr;
    if (!op) Fail(where, b.targetType + " has no operation \"" + b.operation + "\"");
    // The argument follows the same rules as a field of the operation's declared type. Leaving
    // "arg" out is accepted even when the operation takes one.
    if (v.contains("arg")) {
        if (op->arg.kind == Kind::None)
            Fail(where, "operation \"" + b.operation + "\" takes no argument");
        b.hasArgument = true;
        b.argument = Value(v["arg"], op->arg, Where{where.objectId, where.field + ".arg"});
    }
    return b;
}

bool ValueReader::SplitRef(const Json& v, std::string& id, std::string& type) {
    if (!v.is_string()) return false;
    const std::string text = v.get<std::string>();
    if (text.size() < 2 || text[0] != '@') return false;
    const size_t colon = text.find(':');
    // In "@door:Lock" the colon is at 5, so the id is the 4 characters from 1 and the type starts
    // at 6. "@:Lock" and "@door:" fail the last test, after both outputs were written.
    id = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    type = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    return !id.empty() && (colon == std::string::npos || !type.empty());
}

int ValueReader::Object(const std::string& id, const Where& where) const {
    auto it = ids_.find(id);
    if (it == ids_.end()) Fail(where, "no object \"" + id + "\" in this file");
    // Callers index plan_.objects with this number without a bounds check, so the id map must
    // match the plan.
    return it->second;
}

int ValueReader::ComponentOf(int index, std::string_view typeName) const {
    const auto& components = plan_.objects[index].components;
    for (size_t c = 0; c < components.size(); ++c)
        if (components[c].type->IsA(typeName)) return static_cast<int>(c);
    return -1;
}

void ValueReader::Fail(const Where& where, const std::string& what) const {
    throw SceneFault(plan_.file + ": object \"" + where.objectId + "\", field \"" + where.field +
                     "\": " + what);
}

void ValueReader::Expected(const Where& where, const FieldType& type, const Json& got) const {
    Fail(where, "expected " + type.Describe() + ", got " + DescribeJson(got));
}

}  // namespace gw
