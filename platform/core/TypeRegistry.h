// TypeRegistry: each class registers, beside its own code, its type name, the fields a
// scene may set and the operations a scene may call (by name, at most one argument).
//
//   GW_REGISTER(GamePlay) {
//       type.Field("wait", &GamePlay::wait)
//           .Op("pause", &GamePlay::pause)
//           .Op("Pause", &GamePlay::Pause);   // returns a Sequence
//   }
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/FieldValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace gw {

/// What a field or argument holds.
struct FieldType {
    enum class Kind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Object, Component, Asset, List, Event };
    // Not explicit, so that the Type() functions below can return a braced kind and type name.
    FieldType(Kind k = Kind::None, std::string ref = {}) : kind(k), refType(std::move(ref)) {}
    Kind kind;
    std::string refType;                 // Component / Asset kind: the registered type it needs
    // A pointer because a type cannot contain itself by value; copies of a FieldType share the
    // same element.
    std::shared_ptr<FieldType> element;  // List kind: the element type
    int64_t minInt = std::numeric_limits<int64_t>::min();  // Int kind: what the C++ field holds
    int64_t maxInt = std::numeric_limits<int64_t>::max();
    double maxMagnitude = std::numeric_limits<double>::max();  // Float kinds: finite and at most this big
    std::string Describe() const;
    /// Why `value` does not fit a field of this type, or empty (Int and Float kinds).
    std::string OutOfRange(int64_t value) const;
    std::string OutOfRange(double value) const;
    std::string IntRange() const;  // "(min to max)"
};

// One field with its C++ type erased. The functions take a plain Component and cast it to the
// registering class unchecked, so pass only components of that class or one derived from it. That
// also lets a derived type's list reuse a base's entry unchanged.
struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void(Component&, const FieldValue&)> set;  // throws std::invalid_argument on a bad value
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&)> nameReferences;  // labels the field's handles (NameReferences)
};

/// The object a registered operation runs on: a component, or the object itself.
struct OpTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// `call` throws when the target is missing or of another class, or the argument does not fit. It
// gives an empty optional for a void operation, and a sequence it returns has yet to be started by
// the caller.
struct OpInfo {
    std::string name;
    FieldType arg;               // Kind::None: takes no argument
    bool returnsSequence = false;
    std::function<std::optional<Sequence>(OpTarget, const FieldValue&)> call;
};

// Holds only the type's own members until the registry merges the bases in. FindField and FindOp
// return pointers into the vectors, which a later registration or merge may move, so do not keep
// them across one.
struct TypeInfo {
    std::string name;
    std::vector<std::string> directBases;  // as declared with Base<B>()
    std::vector<std::string> bases;        // every registered base, nearest first (resolved)
    std::function<std::shared_ptr<Component>()> create;  // empty for the GameObject pseudo-type
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    bool IsA(std::string_view typeName) const;
};

// ---- How C++ field types map to scene values --------------------------------------

void BadValue(const char* expected, const FieldValue& got);

// Left undefined, so registering a field of an unsupported type fails to compile. A specialization
// supplies Type (what the scene may write), From (checked conversion, throwing on a bad value) and
// To (the way back). The second parameter is there for enable_if conditions. The label passed to
// From names handles; types without handles ignore it.
template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static FieldType Type() { return {FieldType::Kind::Bool}; }
    static void From(const FieldValue& v, bool& out, const char*) {
        // Numbers are not taken as truth values: 0 and 1 are refused.
        if (!v.Is<bool>()) BadValue("true or false", v);
        out = v.As<bool>();
    }
    static FieldValue To(const bool& v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldType Type() {
        FieldType t{FieldType::Kind::Int};
        t.minInt = std::numeric_limits<T>::min();
        // Scene numbers are int64_t, so a uint64_t field stops at INT64_MAX. The comparison is
        // made unsigned so that the largest uint64_t does not turn negative first; for uint8_t it
        // simply gives 255.
        t.maxInt = static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX));
        return t;
    }
    static void From(const FieldValue& v, T& out, const char*) {
        if (!v.Is<int64_t>()) BadValue("a whole number", v);
        // Checked before the cast, which would silently wrap: 300 for a uint8_t would become 44,
        // but throws "300 is out of range (0 to 255)" instead.
        if (std::string why = Type().OutOfRange(v.As<int64_t>()); !why.empty()) throw std::invalid_argument(why);
        out = static_cast<T>(v.As<int64_t>());
    }
    static FieldValue To(const T& v) { return static_cast<int64_t>(v); }
};

// An enum travels as its number, so renumbering the enumerators changes what existing scene values
// mean.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldType Type() { return {FieldType::Kind::Int}; }
    static void From(const FieldValue& v, T& out, const char*) {
        if (!v.Is<int64_t>()) BadValue("a whole number", v);
        out = static_cast<T>(v.As<int64_t>());
    }
    static FieldValue To(const T& v) { return static_cast<int64_t>(v); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldType Type() {
        FieldType t{FieldType::Kind::Float};
        t.maxMagnitude = std::numeric_limits<T>::max();
        return t;
    }
    static void From(const FieldValue& v, T& out, const char*) {
        // Whole numbers are welcome too, so a scene may write 3 where it means 3.0.
        if (!v.Is<double>() && !v.Is<int64_t>()) BadValue("a number", v);
        // 1e39 is a fine double but too large for a float, so a float field refuses it here
        // instead of casting it.
        if (std::string why = Type().OutOfRange(v.Number()); !why.empty()) throw std::invalid_argument(why);
        out = static_cast<T>(v.Number());
    }
    // Widening keeps the stored value exactly, so a float set to 0.1 reads back as about
    // 0.100000001, not 0.1.
    static FieldValue To(const T& v) { return static_cast<double>(v); }
};

template <>
struct FieldTraits<std::string> {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static void From(const FieldValue& v, std::string& out, const char*) {
        if (!v.Is<std::string>()) BadValue("a text", v);
        out = v.As<std::string>();
    }
    static FieldValue To(const std::string& v) { return v; }
};

template <int N>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static FieldType Type() {
        constexpr FieldType::Kind k[] = {FieldType::Kind::Vec2, FieldType::Kind::Vec3, FieldType::Kind::Vec4};
        // N of 2, 3 or 4 picks entry 0, 1 or 2; another size has no kind here.
        FieldType t{k[N - 2]};
        t.maxMagnitude = std::numeric_limits<float>::max();
        return t;
    }
    static void From(const FieldValue& v, V& out, const char*) {
        // The kind is tested first, since the size can only be asked of a list. A list of 3
        // numbers is refused for a Vec2 or a Vec4, neither cut nor padded.
        if (!v.Is<FieldValue::ListValue>() || v.As<FieldValue::ListValue>().size() != N)
            BadValue(N == 2 ? "a list of 2 numbers" : N == 3 ? "a list of 3 numbers" : "a list of 4 numbers", v);
        const auto& l = v.As<FieldValue::ListValue>();
        for (int i = 0; i < N; ++i) {
            if (!l[i].Is<double>() && !l[i].Is<int64_t>()) BadValue("numbers", l[i]);
            // Each component must fit a float by itself; whole and fractional numbers may be mixed
            // in one list.
            if (std::string why = Type().OutOfRange(l[i].Number()); !why.empty()) throw std::invalid_argument(why);
            out[i] = static_cast<float>(l[i].Number());
        }
    }
    static FieldValue To(const V& v) {
        FieldValue::ListValue l;
        for (int i = 0; i < N; ++i) l.emplace_back(static_cast<double>(v[i]));
        return l;
    }
};
template <>
struct FieldTraits<Vec2> : VecTraits<2> {};
template <>
struct FieldTraits<Vec3> : VecTraits<3> {};
template <>
struct FieldTraits<Vec4> : VecTraits<4> {};

std::shared_ptr<GameObject> ObjectOf(const FieldValue& v);

/// An asset field: the scene names it by text; the asset type's resolver finds it.
template <class U>
struct FieldTraits<Ref<U>, std::enable_if_t<std::is_base_of_v<Asset, U>>> {
    static FieldType Type() { return {FieldType::Kind::Asset, U::kTypeName}; }
    static void From(const FieldValue& v, Ref<U>& out, const char* label) {
        if (v.IsNull()) {
            out = Ref<U>();
        } else {
            if (!v.Is<std::string>()) BadValue((std::string("the name of a ") + U::kTypeName).c_str(), v);
            // The resolver returns a plain Asset, so the cast also checks its class. An unknown
            // name and an asset of the wrong class end in the same error below.
            auto a = std::dynamic_pointer_cast<U>(AssetRegistry::Resolve(U::kTypeName, v.As<std::string>()));
            if (!a) throw std::invalid_argument(std::string("no ") + U::kTypeName + " named \"" + v.As<std::string>() + "\"");
            out = Ref<U>(a);
        }
        // Done on the null path as well, so that an empty handle still knows which field it
        // belongs to.
        out.SetLabel(label);
    }
    static FieldValue To(const Ref<U>& r) {
        // Gives back the name, the same form From reads; an empty handle becomes null.
        if (auto* a = r.TryGet()) return a->name;
        return {};
    }
};

template <class U>
struct FieldTraits<Ref<U>, std::enable_if_t<!std::is_base_of_v<Asset, U>>> {
    // A Transform field is written in the scene as a reference to its object, so both kinds share
    // the Object type and give back an object in To.
    static constexpr bool kObject = std::is_same_v<U, GameObject> || std::is_same_v<U, Transform>;
    static FieldType Type() {
        if constexpr (kObject) return {FieldType::Kind::Object};
        else return {FieldType::Kind::Component, U::kTypeName};
    }
    static void From(const FieldValue& v, Ref<U>& out, const char* label) {
        if (v.IsNull()) {
            out = Ref<U>();
        } else if constexpr (std::is_same_v<U, GameObject>) {
            auto o = ObjectOf(v);
            if (!o) BadValue("an object reference", v);
            out = Ref<U>(o);
        } else if constexpr (std::is_same_v<U, Transform>) {
            auto o = ObjectOf(v);
            if (!o) BadValue("an object reference", v);
            // Shares the object's reference count while pointing at its transform, the same way
            // Transform::SelfRef does.
            out = Ref<U>(std::shared_ptr<Transform>(o, &o->transform()));
        } else {
            std::shared_ptr<U> c;
            // A component value must itself be a U; its object is not searched for another. An
            // object value is searched for a U component, so a scene may name just the object.
            if (v.Is<std::shared_ptr<Component>>()) c = std::dynamic_pointer_cast<U>(v.As<std::shared_ptr<Component>>());
            else if (auto o = ObjectOf(v)) c = o->template GetRef<U>().Lock();
            // Reached for a null reference, an object without such a component and any other kind
            // of value alike.
            if (!c) BadValue((std::string("a reference to a ") + U::kTypeName).c_str(), v);
            out = Ref<U>(c);
        }
        out.SetLabel(label);
    }
    static FieldValue To(const Ref<U>& r) {
        if constexpr (kObject) {
            if (auto* t = r.TryGet()) {
                if constexpr (std::is_same_v<U, Transform>) return t->gameObject().shared_from_this();
                else return t->shared_from_this();
            }
            return {};
        } else {
            if (auto p = r.Lock()) return std::static_pointer_cast<Component>(p);
            return {};
        }
    }
};

template <class U>
struct ListTraits {
    static FieldType Type() {
        FieldType t{FieldType::Kind::List};
        // Asks the element's traits, so lists of lists describe themselves to any depth.
        t.element = std::make_shared<FieldType>(FieldTraits<U>::Type());
        return t;
    }
    static void From(const FieldValue& v, std::vector<U>& out, const char* label) {
        if (!v.Is<FieldValue::ListValue>()) BadValue("a list", v);
        // Comes after the kind check, so a value that is no list leaves the old contents alone; a
        // list replaces them and is not appended.
        out.clear();
        for (const FieldValue& e : v.As<FieldValue::ListValue>()) {
            U item{};
            FieldTraits<U>::From(e, item, label);
            // Only element types with a numbered SetLabel get one. The size before the push is the
            // item's index, so the first is labelled 0. This replaces the plain label set by From.
            if constexpr (requires { item.SetLabel(label, 0); }) item.SetLabel(label, static_cast<int>(out.size()));
            out.push_back(std::move(item));
        }
    }
    static FieldValue To(const std::vector<U>& l) {
        FieldValue::ListValue out;
        for (const U& e : l) out.push_back(FieldTraits<U>::To(e));
        return out;
    }
};

template <class U>
struct FieldTraits<std::vector<U>> : ListTraits<U> {};

template <class U>
struct FieldTraits<List<U>> {
    static FieldType Type() { return ListTraits<U>::Type(); }
    static void From(const FieldValue& v, List<U>& out, const char* label) {
        // Fills the underlying vector with the shared list code, then labels the list itself
        // besides its items.
        ListTraits<U>::From(v, out.Items(), label);
        out.SetLabel(label);
    }
    static FieldValue To(const List<U>& l) { return ListTraits<U>::To(l.Items()); }
};

template <>
struct FieldTraits<Event> {
    static FieldType Type() { return {FieldType::Kind::Event}; }
    static void From(const FieldValue& v, Event& out, const char*) {
        if (!v.Is<std::shared_ptr<FieldValue::Bindings>>()) BadValue("a list of event bindings", v);
        // Replaces the scene's bindings with a copy and leaves listeners added from code in place.
        out.bindings = *v.As<std::shared_ptr<FieldValue::Bindings>>();
    }
    static FieldValue To(const Event& e) {
        FieldValue v;
        // A fresh copy, so later changes to the returned value do not reach the event.
        v.value = std::make_shared<FieldValue::Bindings>(e.bindings);
        return v;
    }
};

// ---- Operations --------------------------------------------------------------------

template <class A>
using ArgOf = std::remove_cvref_t<A>;

// Wraps a member function in a uniform call taking a target and a scene value. Signatures with
// more than one argument, or a result other than void or Sequence, are refused at compile time.
template <class T, class R, class... A>
OpInfo MakeOp(std::string name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "a scene operation takes at most one argument");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Sequence>, "operations return void or Sequence");
    OpInfo op;
    op.name = std::move(name);
    op.returnsSequence = std::is_same_v<R, Sequence>;
    // The argument's type with const and reference removed chooses the traits, so a method taking
    // const std::string& is described as taking a text.
    if constexpr (sizeof...(A) == 1) op.arg = FieldTraits<ArgOf<A>...>::Type();
    // The function pointer and the name are copied in, because the callable outlives this call
    // inside the registry.
    op.call = [fn, label = op.name](OpTarget target, const FieldValue& arg) -> std::optional<Sequence> {
        T* self = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) self = target.object;
        else self = dynamic_cast<T*>(target.component);
        if (!self) throw MissingReference("the target of '" + label + "'");
        if constexpr (sizeof...(A) == 1) {
            // A parameter pack cannot declare a single variable, so a tuple of one element holds
            // the converted argument for the length of the call.
            std::tuple<ArgOf<A>...> a{};
            // No label, since an argument belongs to no field.
            FieldTraits<ArgOf<A>...>::From(arg, std::get<0>(a), nullptr);
            if constexpr (std::is_void_v<R>) {
                (self->*fn)(std::get<0>(a));
                return std::nullopt;
            } else {
                return (self->*fn)(std::get<0>(a));
            }
        } else {
            if constexpr (std::is_void_v<R>) {
                (self->*fn)();
                return std::nullopt;
            } else {
                return (self->*fn)();
            }
        }
    };
    return op;
}

template <class T>
class TypeBuilder {
public:
    // Refers to the registry's own entry, so each Field, Op or Base call takes effect at once and
    // there is no closing step.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = FieldTraits<M>::Type();
        // `name` is kept as a bare pointer in these lambdas and must live as long as the registry
        // does; a string literal fits.
        f.set = [member, name](Component& c, const FieldValue& v) {
            FieldTraits<M>::From(v, static_cast<T&>(c).*member, name);
        };
        f.get = [member](const Component& c) { return FieldTraits<M>::To(static_cast<const T&>(c).*member); };
        f.nameReferences = [member, name](Component& c) { NameReferences(static_cast<T&>(c).*member, name); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& Op(const char* name, R (T::*fn)(A...)) {
        // T is given explicitly so the wrapper casts its target to the class being registered.
        info_.ops.push_back(MakeOp<T>(name, fn));
        return *this;
    }
    /// Declares a registered base class: its fields and operations are inherited.
    template <class B>
    TypeBuilder& Base();

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const char* name) {
        TypeInfo& info = Add(name);
        // `create` stays empty for GameObject, which is no component, and for classes that cannot
        // be default-constructed, such as abstract bases. Those can still be found and inherited
        // from, so test `create` before calling it.
        if constexpr (!std::is_same_v<T, GameObject> && std::is_default_constructible_v<T>)
            info.create = [] { return std::static_pointer_cast<Component>(Component::Make<T>()); };
        return TypeBuilder<T>(info);
    }
    const TypeInfo* Find(std::string_view name) const;
    /// Every registered type, by name.
    const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() const {
        // Merged first, so that a walk over the types sees inherited members as Find does.
        ResolveBases();
        return types_;
    }

    /// Runs a registered operation on a target; an operation that returns a sequence is
    /// started on the target's object. Errors are logged (missing-reference rule).
    bool Call(OpTarget target, const OpInfo& op, const FieldValue& arg) const;
    /// Looks the operation up by the target's type and runs it; false when unknown.
    bool Call(GameObject& object, Component* component, std::string_view op, const FieldValue& arg) const;

private:
    TypeInfo& Add(const char* name);
    // Registration order across files is unknown, so bases are merged on first lookup.
    void ResolveBases() const;
    // The pointers keep each TypeInfo at a fixed address while further types are added, which
    // TypeBuilder's reference relies on; std::less<> allows lookup by string_view without building
    // a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    // Mutable because the const lookups do the merging; Add clears it.
    mutable bool resolved_ = false;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    // Only the name is noted, so the base may be registered later than the types derived from it.
    info_.directBases.push_back(B::kTypeName);
    return *this;
}

/// Runs a type's registration once at start-up, beside the class's own code.
#define GW_REGISTER_AS(Type, NameText)                                                  \
    static void GwRegister_##Type(::gw::TypeBuilder<Type>& type);                      \
    static const bool gwRegistered_##Type = [] {                                       \
        auto builder = ::gw::TypeRegistry::Instance().Register<Type>(NameText);        \
        GwRegister_##Type(builder);                                                    \
        return true;                                                                   \
    }();                                                                               \
    static void GwRegister_##Type([[maybe_unused]] ::gw::TypeBuilder<Type>& type)

// For classes that carry their scene name in kTypeName; GW_REGISTER_AS takes the name as text
// instead. The class name is pasted into identifiers, so it must be written without a namespace.
#define GW_REGISTER(Type) GW_REGISTER_AS(Type, Type::kTypeName)

}  // namespace gw
