/*
 * Packs a rectangle, a texture and an optional material into one draw record and hands it to the
 * current world's render system, marking whether it came through GUI or Graphics.
 */
#include "platform/render/Graphics.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {
namespace {

void Queue(const Rect& rect, const Ref<Texture>& texture, const Ref<Material>& material, bool fromGui) {
    TextureDraw d;
    d.rect = rect;
    // Called only for its throw, so an empty handle stops here before anything is queued.
    texture.Get();  // an empty handle is the script's fault: MissingReference
    d.texture = texture.Lock();
    d.material = material.Lock();
    d.fromGui = fromGui;
    World::Current().System<RenderSystem>().QueueDraw(std::move(d));
}

}  // namespace

void Graphics::DrawTexture(const Rect& screenRect, const Ref<Texture>& texture, const Ref<Material>& material) {
    Queue(screenRect, texture, material, false);
}

void GUI::DrawTexture(const Rect& rect, const Ref<Texture>& texture) { Queue(rect, texture, {}, true); }

}  // namespace gw
