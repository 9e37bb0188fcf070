/*
 * Registers the interactable flag, which Slider and InputField take over through Base.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

GW_REGISTER(Selectable) { type.Field("interactable", &Selectable::interactable); }

}  // namespace gw
