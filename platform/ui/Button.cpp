#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

bool Button::Click() {
    if (!IsUsable()) return false;
    onClick.Invoke();
    return true;
}

GW_REGISTER(Button) { type.Base<Selectable>().Field("onClick", &Button::onClick); }

}  // namespace gw
