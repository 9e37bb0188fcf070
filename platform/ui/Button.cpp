/*
 * Runs a usable button's own event first, then the one listener shared by the whole process.
 */
#include "platform/ui/Button.h"

#include "platform/core/ProcessState.h"
#include "platform/core/TypeRegistry.h"

namespace gw {
namespace {

std::function<void(Button&)>& ClickListener() {
    static std::function<void(Button&)> listener;
    return listener;
}

}  // namespace

// The listener outlives any single button, so it is cleared with the rest of the process state.
GW_PROCESS_RESET(ButtonClickListener) { ClickListener() = nullptr; }

bool Button::Click() {
    if (!IsUsable()) return false;
    onClick.Invoke();
    if (ClickListener()) ClickListener()(*this);
    return true;
}

void Button::SetClickListener(std::function<void(Button&)> listener) { ClickListener() = std::move(listener); }

GW_REGISTER(Button) { type.Base<Selectable>().Field("onClick", &Button::onClick); }

}  // namespace gw
