// Reading the stand-ins' settings files: tables of known keys, each with its type and range,
// so a typo or a wrong value is named in one error instead of silently ignored.
// Internal to platform/sdk; scripts never see JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace gw::sdk {

using Json = nlohmann::json;

/// Reads one key's value into `out`; returns why it cannot, or empty.
template <class T>
using FieldReader = std::function<std::string(const Json& value, T& out)>;

template <class T>
using FieldTable = std::map<std::string, FieldReader<T>, std::less<>>;

/// Applies every key of `object` through `table`; returns the first problem, naming
/// `where` and the key, or empty.
template <class T>
std::string ReadFields(const Json& object, const FieldTable<T>& table, T& out,
                       std::string_view where) {
    if (!object.is_object()) return std::string(where) + " must be an object";
    for (const auto& [key, value] : object.items()) {
        auto it = table.find(key);
        if (it == table.end()) return "unknown key \"" + key + "\" in " + std::string(where);
        std::string problem = it->second(value, out);
        if (!problem.empty()) return "\"" + key + "\" in " + std::string(where) + " " + problem;
    }
    return {};
}

template <class T>
FieldReader<T> NumberField(double T::*member, double min,
                           double max = std::numeric_limits<double>::max()) {
    return [=](const Json& v, T& out) -> std::string {
        if (!v.is_number()) return "must be a number";
        const double d = v.get<double>();
        if (d < min || d > max) return "is out of range";
        out.*member = d;
        return {};
    };
}

template <class T, class I>
FieldReader<T> IntegerField(I T::*member, std::int64_t min, std::int64_t max) {
    return [=](const Json& v, T& out) -> std::string {
        if (!v.is_number_integer()) return "must be a whole number";
        const std::int64_t i =
            v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                ? INT64_MAX
                : v.get<std::int64_t>();
        if (i < min || i > max) return "is out of range";
        out.*member = static_cast<I>(i);
        return {};
    };
}

template <class T>
FieldReader<T> FlagField(bool T::*member) {
    return [=](const Json& v, T& out) -> std::string {
        if (!v.is_boolean()) return "must be true or false";
        out.*member = v.get<bool>();
        return {};
    };
}

template <class T>
FieldReader<T> TextField(std::string T::*member) {
    return [=](const Json& v, T& out) -> std::string {
        if (!v.is_string()) return "must be a text";
        out.*member = v.get<std::string>();
        return {};
    };
}

/// Parses JSON text; on failure returns none and sets `error`.
std::optional<Json> ParseJson(std::string_view text, std::string& error);
/// Reads and parses a JSON file; on failure returns none and sets `error`.
std::optional<Json> ReadJsonFile(const std::string& path, std::string& error);

}  // namespace gw::sdk
