/*
 * Registers Image's fields by name, so that scenes can set them and dumps read them.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

namespace gw {

GW_REGISTER(Image) {
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace gw
