// SimpleTextureDrawing: two 300-pixel cards at the right-hand edge of the screen, one
// above the other (a controls card and an objectives card over a loading screen).
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/render/Render.h"

namespace groundworks {

class SimpleTextureDrawing : public Script {
    GW_TYPE(SimpleTextureDrawing)
public:
    static constexpr int kSide = 300;  // pixels per side of each card

    Ref<Material> aMaterial;      // both cards are drawn through it
    RefList<Texture> aTextures;   // [0] the upper card, [1] the lower; more are ignored

    /// Draws both cards; the upper one 2 pixels above the screen's top, 4 pixels between them.
    void OnGUI() override;
};

}  // namespace groundworks
