// FieldValue: a value a scene file gives a field or an operation's argument, with its
// references already resolved to live objects and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace gw {

class GameObject;
class Component;
struct EventBinding;

struct FieldValue {
    using Null = std::monostate;
    using ListValue = std::vector<FieldValue>;
    using Bindings = std::vector<EventBinding>;
    std::variant<Null, bool, int64_t, double, std::string, ListValue, std::shared_ptr<GameObject>,
                 std::shared_ptr<Component>, std::shared_ptr<Bindings>>
        value;

    FieldValue() = default;
    FieldValue(bool b) : value(b) {}
    FieldValue(int i) : value(static_cast<int64_t>(i)) {}
    FieldValue(int64_t i) : value(i) {}
    FieldValue(double d) : value(d) {}
    FieldValue(float f) : value(static_cast<double>(f)) {}
    FieldValue(std::string s) : value(std::move(s)) {}
    FieldValue(const char* s) : value(std::string(s)) {}
    FieldValue(ListValue l) : value(std::move(l)) {}
    FieldValue(std::shared_ptr<GameObject> o) : value(std::move(o)) {}
    FieldValue(std::shared_ptr<Component> c) : value(std::move(c)) {}

    bool IsNull() const { return std::holds_alternative<Null>(value); }
    template <class T>
    bool Is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T& As() const { return std::get<T>(value); }
    /// A number as double (ints too); 0 when not a number.
    double Number() const;
    /// A short text form for logs and dumps.
    std::string ToString() const;
};

/// One call bound in a scene to a widget event: target, operation, at most one argument.
struct EventBinding {
    std::weak_ptr<GameObject> object;     // the target object
    std::weak_ptr<Component> component;   // the target component; empty for object operations
    std::string targetType;               // registered type name, "GameObject" for the object
    std::string operation;
    FieldValue argument;                  // Null: none, or the event's own value
    bool hasArgument = false;
};

}  // namespace gw
