#include "ALL Game Data/Animationtexture.h"

#include "platform/render/Render.h"

namespace groundworks {

void Animationtexture::LateUpdate() {
    // The offset moves on while the renderer is off, so the belt has not "waited" when
    // it shows again.
    uvOffset += Animationspeed * Time::deltaTime();
    Ref<Renderer> renderer = gameObject().GetRef<Renderer>();
    renderer.SetLabel("Renderer");
    if (renderer->enabled()) renderer->materials()[0]->SetTextureOffset(Material::kMainTex, uvOffset);
}

GW_REGISTER(Animationtexture) { type.Field("Animationspeed", &Animationtexture::Animationspeed); }

}  // namespace groundworks
