// What loading a scene, a prefab or a setting gives back: success, or the first fault
// found, in words that name the file, the object id and the field.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace gw {

/// Success, or the first fault found.
struct LoadResult {
    bool ok = true;
    std::string error;  // empty when ok

    static LoadResult Fail(std::string text) { return {false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

/// A value, or the first fault found instead of it.
template <class T>
struct Loaded {
    std::optional<T> value;
    std::string error;  // empty when there is a value

    static Loaded Fail(std::string text) { return {std::nullopt, std::move(text)}; }
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace gw
