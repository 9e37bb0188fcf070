/*
 * Walks a World from its roots, depth first, and writes each object, its components and their
 * registered fields as ordered JSON, so keys come out in the order they are set here. Json starts
 * the walk; Object appends to one flat list that the whole recursion shares. Value turns one field
 * into JSON and calls itself for list elements and, through Bindings, for event arguments. Nothing
 * in the World is changed, and a reference to a destroyed object is written as null.
 */
#include "platform/scene/SceneDump.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace gw {
namespace {

using OJson = nlohmann::ordered_json;

// Fields are mostly floats: 0.3f reads back as 0.3, not 0.30000001192092896.
OJson Number(double d) {
    // A double that is not exactly a float, such as 0.1, fails this round trip and is written
    // unchanged; 0.1f widened to a double passes and gets the short form.
    const float f = static_cast<float>(d);
    if (static_cast<double>(f) != d) return d;
    // The shortest text of a float takes far fewer than 32 characters, which leaves room for the
    // terminator strtod needs.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    if (ec != std::errc()) return d;
    *end = '\0';
    return std::strtod(text, nullptr);
}

OJson Vector(const Vec3& v) {
    return OJson::array({Number(v.x), Number(v.y), Number(v.z)});
}

std::string ComponentPath(const Component& c) {
    return c.gameObject().Path() + ":" + c.TypeName();
}

OJson Bindings(const FieldValue::Bindings& bindings) {
    OJson out = OJson::array();
    for (const EventBinding& b : bindings) {
        OJson e = OJson::object();
        auto object = b.object.lock();
        auto component = b.component.lock();
        // The object counts only when the binding targets the object itself. A binding whose
        // component has gone therefore shows null, not the path of the object that held it.
        if (component)
            e["target"] = ComponentPath(*component);
        else if (object && b.targetType == "GameObject")
            e["target"] = object->Path();
        else
            e["target"] = nullptr;
        e["call"] = b.operation;
        if (b.hasArgument) e["arg"] = SceneDump::Value(b.argument);
        out.push_back(std::move(e));
    }
    return out;
}

OJson Fields(const Component& c) {
    OJson out = OJson::object();
    const TypeInfo* type = TypeRegistry::Instance().Find(c.TypeName());
    // A type missing from the registry gives an empty "fields" object.
    if (!type) return out;
    for (const FieldInfo& f : type->fields) {
        try {
            // A getter that throws costs only its own field: the message stands in angle brackets
            // as the value and the dump goes on.
            out[f.name] = SceneDump::Value(f.get(c));
        } catch (const std::exception& e) {
            out[f.name] = std::string("<") + e.what() + ">";
        }
    }
    return out;
}

void Object(const GameObject& o, OJson& list) {
    OJson j = OJson::object();
    j["name"] = o.name;
    j["path"] = o.Path();
    j["tag"] = o.tag;
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = Vector(o.transform().position());
    j["localEulerAngles"] = Vector(o.transform().localEulerAngles());
    OJson components = OJson::array();
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        OJson cj = OJson::object();
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled();
        cj["fields"] = Fields(*c);
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    list.push_back(std::move(j));
    for (const Transform* child : o.transform().children()) Object(child->gameObject(), list);
}

}  // namespace

OJson SceneDump::Value(const FieldValue& v) {
    if (v.IsNull()) return nullptr;
    if (v.Is<bool>()) return v.As<bool>();
    if (v.Is<int64_t>()) return v.As<int64_t>();
    if (v.Is<double>()) return Number(v.As<double>());
    if (v.Is<std::string>()) return v.As<std::string>();
    if (v.Is<FieldValue::ListValue>()) {
        OJson out = OJson::array();
        for (const FieldValue& e : v.As<FieldValue::ListValue>()) out.push_back(Value(e));
        return out;
    }
    if (v.Is<std::shared_ptr<GameObject>>()) {
        const auto& o = v.As<std::shared_ptr<GameObject>>();
        return o && !o->IsDestroyed() ? OJson(o->Path()) : OJson(nullptr);
    }
    if (v.Is<std::shared_ptr<Component>>()) {
        const auto& c = v.As<std::shared_ptr<Component>>();
        return c && !c->IsDestroyed() ? OJson(ComponentPath(*c)) : OJson(nullptr);
    }
    // Whatever passed the tests above is taken to be bindings, so a new kind of field value needs
    // its own test before this line.
    const auto& b = v.As<std::shared_ptr<FieldValue::Bindings>>();
    return b ? Bindings(*b) : OJson::array();
}

OJson SceneDump::Json(const World& world) {
    OJson objects = OJson::array();
    for (const GameObject* root : world.Roots()) Object(*root, objects);
    OJson out = OJson::object();
    out["scene"] = SceneManager::GetActiveSceneName(world);
    out["objects"] = std::move(objects);
    return out;
}

std::string SceneDump::Text(const World& world, int indent) {
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // and lose the whole dump.
    return Json(world).dump(indent, ' ', false, OJson::error_handler_t::replace);
}

}  // namespace gw
