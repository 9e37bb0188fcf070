// Process-wide values (the chosen level, the arm-button flags, the ad manager instance,
// the music singleton...) register how to go back to their app-start values here.
// ResetProcessState() puts every one of them back; every test fixture calls it.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <stdexcept>
#include <type_traits>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/FieldValue.h"

namespace gw {

void RegisterProcessReset(std::function<void()> reset);
void ResetProcessState();

/// A process-wide value that automation scripts read and set by name ("LevelSelection.LevelNO").
struct ProcessValue {
    std::function<FieldValue()> get;
    std::function<void(const FieldValue&)> set;  // throws std::invalid_argument on a bad value
};
void RegisterProcessValue(std::string name, ProcessValue value);
const ProcessValue* FindProcessValue(std::string_view name);
const std::map<std::string, ProcessValue, std::less<>>& ProcessValues();

/// Registers a static member as a process value: GW_PROCESS_VALUE("LevelSelection.LevelNO", LevelSelection::LevelNO)
#define GW_PROCESS_VALUE(NameText, Variable) \
    static const bool GW_CONCAT(gwProcessValue_, __LINE__) = (::gw::RegisterProcessValueOf(NameText, Variable), true)
#define GW_CONCAT_INNER(a, b) a##b
#define GW_CONCAT(a, b) GW_CONCAT_INNER(a, b)

/// Registers a reset beside the values it resets: GW_PROCESS_RESET(LevelNO) { LevelNO = 0; }
#define GW_PROCESS_RESET(Tag)                                                           \
    static void GwReset_##Tag();                                                        \
    static const bool gwResetRegistered_##Tag = (::gw::RegisterProcessReset(GwReset_##Tag), true); \
    static void GwReset_##Tag()

template <class T>
void RegisterProcessValueOf(std::string name, T& variable) {
    RegisterProcessValue(std::move(name), ProcessValue{
        [&variable] {
            if constexpr (std::is_same_v<T, bool>) return FieldValue(variable);
            else if constexpr (std::is_integral_v<T>) return FieldValue(static_cast<int64_t>(variable));
            else if constexpr (std::is_floating_point_v<T>) return FieldValue(static_cast<double>(variable));
            else return FieldValue(variable);
        },
        [&variable, name](const FieldValue& v) {
            if constexpr (std::is_same_v<T, bool>) {
                if (!v.Is<bool>()) throw std::invalid_argument(name + " takes true or false");
                variable = v.As<bool>();
            } else if constexpr (std::is_integral_v<T>) {
                if (!v.Is<int64_t>()) throw std::invalid_argument(name + " takes a whole number");
                if (!std::in_range<T>(v.As<int64_t>()))
                    throw std::invalid_argument(name + " takes a whole number from " +
                                                std::to_string(std::numeric_limits<T>::min()) + " to " +
                                                std::to_string(std::numeric_limits<T>::max()));
                variable = static_cast<T>(v.As<int64_t>());
            } else if constexpr (std::is_floating_point_v<T>) {
                if (!v.Is<int64_t>() && !v.Is<double>()) throw std::invalid_argument(name + " takes a number");
                if (!std::isfinite(v.Number()) || std::abs(v.Number()) > std::numeric_limits<T>::max())
                    throw std::invalid_argument(name + " takes a finite number");
                variable = static_cast<T>(v.Number());
            } else {
                if (!v.Is<std::string>()) throw std::invalid_argument(name + " takes a text");
                variable = v.As<std::string>();
            }
        }});
}

}  // namespace gw
