// Event: a widget event (a click, a changed value) with its scene bindings and listeners
// added in code. Each binding runs through the registry, guarded like any script call.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/FieldValue.h"

namespace gw {

class Event {
public:
    std::vector<EventBinding> bindings;

    /// Adds a listener called after the scene's bindings.
    void AddListener(std::function<void(const FieldValue&)> listener) { listeners_.push_back(std::move(listener)); }
    void AddListener(std::function<void()> listener) {
        listeners_.push_back([l = std::move(listener)](const FieldValue&) { l(); });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Runs every binding, then every listener. A binding without its own argument gets
    /// `value` (the slider's new value, the field's new text) when its operation takes one.
    void Invoke(const FieldValue& value = {}) const;

private:
    std::vector<std::function<void(const FieldValue&)>> listeners_;
};

}  // namespace gw
