// firebaseAnalyticsLogEvent: forwards named events, with or without named parameters, to
// the analytics SDK. A static utility with no state and no instances; any part of the
// game that wants to record an event calls it.
//
// Parameter values of any type reach the SDK as text parameters holding their default
// text form: text unchanged, an integer in decimal, a floating-point number in the
// shortest form that reads back the same, true/false, a value with ToString() or a stream
// operator as those give it. A value that is none (null, an empty optional, monostate)
// is sent as the empty text, so the SDK always gets one parameter per entry.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Scenes/scripts/Game.h"
#include "platform/sdk/analytics/Analytics.h"

namespace groundworks {

namespace firebase_analytics_detail {
template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsVariant = false;
template <class... T>
inline constexpr bool kIsVariant<std::variant<T...>> = true;
template <class T>
inline constexpr bool kNoTextForm = false;
}  // namespace firebase_analytics_detail

class firebaseAnalyticsLogEvent {
public:
    firebaseAnalyticsLogEvent() = delete;

    /// Records the event `eventToLog` without parameters.
    static void logEvent(const std::string& eventToLog);

    /// Records `eventName` with one text parameter per entry of `parameters` (any map or
    /// list of name/value pairs), in the map's own order; a null map records the name alone.
    template <class Map>
    static void LogEvent(const std::string& eventName, const Map* parameters) {
        if (!parameters) {
            logEvent(eventName);
            return;
        }
        std::vector<analytics::Parameter> array;
        for (const auto& [name, value] : *parameters) array.push_back({std::string(name), TextOf(value)});
        Send(eventName, array);
    }
    template <class Map>
    static void LogEvent(const std::string& eventName, const Map& parameters) {
        LogEvent(eventName, &parameters);
    }
    static void LogEvent(const std::string& eventName, std::nullptr_t) { logEvent(eventName); }

    /// The default text form of `value` (see the top of this file).
    template <class T>
    static std::string TextOf(const T& value);

private:
    static void Send(const std::string& eventName, const std::vector<analytics::Parameter>& parameters);

    template <class N>
    static std::string NumberText(N value) {
        std::array<char, 64> buffer{};
        auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
    }
};

template <class T>
std::string firebaseAnalyticsLogEvent::TextOf(const T& value) {
    namespace d = firebase_analytics_detail;
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, std::monostate>) {
        return {};
    } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<V, std::string_view>) {
        return value ? std::string(value) : std::string();  // a null C string is none
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        return NumberText(value);
    } else if constexpr (std::is_enum_v<V>) {
        return NumberText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (d::kIsOptional<V>) {
        return value ? TextOf(*value) : std::string();
    } else if constexpr (d::kIsVariant<V>) {
        return std::visit([](const auto& held) { return TextOf(held); }, value);
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires(std::ostream& out) { out << value; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        static_assert(d::kNoTextForm<V>, "an analytics parameter value needs a text form");
    }
}

}  // namespace groundworks
