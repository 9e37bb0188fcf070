/*
 * Registers Text's fields by name; alignment goes through the TextAnchor name table, so scenes
 * write "MiddleCenter".
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

GW_REGISTER(Text) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace gw
