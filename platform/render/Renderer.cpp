#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {

void Renderer::Awake() { world().System<RenderSystem>(); }
void Renderer::OnEnable() { world().System<RenderSystem>().Add(*this); }
void Renderer::OnDisable() { world().System<RenderSystem>().Remove(*this); }

List<Ref<Material>>& Renderer::materials() {
    if (!instanced_) {
        instanced_ = true;
        instances_.SetLabel("materials");
        for (const Ref<Material>& shared : sharedMaterials) {
            std::shared_ptr<Material> copy;
            if (Material* m = shared.TryGet()) copy = m->Instantiate();
            owned_.push_back(copy);
            Ref<Material> handle(copy);
            handle.SetLabel("materials");
            instances_.Add(handle);
        }
    }
    return instances_;
}

Material& Renderer::material() { return *materials()[0]; }

std::shared_ptr<Material> Renderer::DrawnMaterial(size_t index) const {
    if (instanced_) return index < owned_.size() ? owned_[index] : nullptr;
    const auto& shared = sharedMaterials.Items();
    return index < shared.size() ? shared[index].Lock() : nullptr;
}

GW_REGISTER(Renderer) {
    type.Field("materials", &Renderer::sharedMaterials).Field("castShadows", &Renderer::castShadows);
}
GW_REGISTER(MeshRenderer) { type.Base<Renderer>(); }

}  // namespace gw
