// Two kinds of registered field beside the core ones: enumerations that scene files name
// by text ("MiddleCenter", "InOutSine"), and values the engine keeps that an automation
// dump reads but a scene does not set (an audio source's is-playing).
#pragma once

#include <string>

#include "platform/core/TypeRegistry.h"

namespace gw {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

/// FieldTraits for an enumeration named by text; `Names` is a table of EnumName<E>.
/// The dump shows the name; a scene may give the name or the number.
template <class E, const auto& Names>
struct NamedEnumTraits {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static void From(const FieldValue& v, E& out, const char*) {
        for (const EnumName<E>& n : Names) {
            const bool byName = v.Is<std::string>() && v.As<std::string>() == n.name;
            const bool byNumber = v.Is<int64_t>() && v.As<int64_t>() == static_cast<int64_t>(n.value);
            if (byName || byNumber) {
                out = n.value;
                return;
            }
        }
        std::string expected = "one of";
        for (const EnumName<E>& n : Names) expected += std::string(" \"") + n.name + "\"";
        BadValue(expected.c_str(), v);
    }
    static FieldValue To(const E& e) {
        for (const EnumName<E>& n : Names)
            if (n.value == e) return std::string(n.name);
        return static_cast<int64_t>(e);
    }
};

/// A value the engine keeps: registered so dumps read it; a value a scene or a copy
/// gives it is ignored.
template <class T>
struct ReadOnly {
    T value{};
    operator const T&() const { return value; }
    ReadOnly& operator=(const T& v) {
        value = v;
        return *this;
    }
};

template <class T>
struct FieldTraits<ReadOnly<T>> {
    static FieldType Type() { return FieldTraits<T>::Type(); }
    static void From(const FieldValue&, ReadOnly<T>&, const char*) {}
    static FieldValue To(const ReadOnly<T>& r) { return FieldTraits<T>::To(r.value); }
};

}  // namespace gw
