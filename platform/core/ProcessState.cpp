/*
 * Keeps two process-wide registries, values looked up by name and reset callbacks run in the order
 * they were registered.
 */
#include "platform/core/ProcessState.h"

#include <vector>

namespace gw {
namespace {
// A function-local static is built by the first call, so static initialisers in other source files
// can register in whatever order they run.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
std::map<std::string, ProcessValue, std::less<>>& Values() {
    static std::map<std::string, ProcessValue, std::less<>> values;
    return values;
}
}  // namespace

// A second registration under the same name replaces the first.
void RegisterProcessValue(std::string name, ProcessValue value) { Values()[std::move(name)] = std::move(value); }

const ProcessValue* FindProcessValue(std::string_view name) {
    auto it = Values().find(name);
    return it == Values().end() ? nullptr : &it->second;
}

const std::map<std::string, ProcessValue, std::less<>>& ProcessValues() { return Values(); }

void RegisterProcessReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetProcessState() {
    for (auto& r : Resets()) r();
}

}  // namespace gw
