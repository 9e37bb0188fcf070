/*
 * Recomputes the texture offset each frame as clock time multiplied by speed and keeps no running
 * total, so changing a speed makes the offset jump.
 */
#include "ALL Game Data/ScrollUV.h"

#include "platform/render/Render.h"

namespace groundworks {

void ScrollUV::Update() {
    const float t = Time::time();
    Ref<Renderer> renderer = gameObject().GetRef<Renderer>();
    renderer.SetLabel("Renderer");
    renderer->material().SetMainTextureOffset({t * scrollSpeed_X, t * scrollSpeed_Y});
}

GW_REGISTER(ScrollUV) {
    type.Field("scrollSpeed_X", &ScrollUV::scrollSpeed_X).Field("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

}  // namespace groundworks
