#include "ALL Game Data/SimpleTextureDrawing.h"

namespace groundworks {

void SimpleTextureDrawing::OnGUI() {
    // The x position is worked out in whole pixels; a screen narrower than a card puts
    // it partly off the left edge.
    int x = Screen::width() - kSide;
    Graphics::DrawTexture(Rect(static_cast<float>(x), -2.0f, kSide, kSide), aTextures[0], aMaterial);
    x = Screen::width() - kSide;
    Graphics::DrawTexture(Rect(static_cast<float>(x), 302.0f, kSide, kSide), aTextures[1], aMaterial);
}

GW_REGISTER(SimpleTextureDrawing) {
    type.Field("aMaterial", &SimpleTextureDrawing::aMaterial).Field("aTextures", &SimpleTextureDrawing::aTextures);
}

}  // namespace groundworks
