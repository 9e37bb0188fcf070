/*
 * Puts renderers on the render system's lists while they are enabled, and decides which materials
 * and joint matrices they draw with. Until materials() is first called the shared assets draw;
 * from then on the object's own copies do.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {

void Renderer::Awake() { world().System<RenderSystem>(); }
void Renderer::OnEnable() { world().System<RenderSystem>().Add(*this); }
void Renderer::OnDisable() { world().System<RenderSystem>().Remove(*this); }

// Copies once; later changes to sharedMaterials do not reach the copies. An entry with no material
// still takes a place, so indices match the shared list.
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

// An index past the end of the list in use gives null.
std::shared_ptr<Material> Renderer::DrawnMaterial(size_t index) const {
    if (instanced_) return index < owned_.size() ? owned_[index] : nullptr;
    const auto& shared = sharedMaterials.Items();
    return index < shared.size() ? shared[index].Lock() : nullptr;
}

GW_REGISTER(Renderer) {
    type.Field("materials", &Renderer::sharedMaterials).Field("castShadows", &Renderer::castShadows);
}
// Read each product from the right: mesh to joint in the bind pose, joint to world, world back to
// mesh. With the model at x = 10, a joint bound at x = 1 and its bone now at x = 12, a mesh point
// at 1 goes to 0, 12, then 2.
void SkinnedMeshRenderer::JointMatrices(const Mesh& mesh, const glm::mat4& model, std::vector<glm::mat4>& out) const {
    const auto& list = bones.Items();
    out.assign(mesh.bindPoses.size(), glm::mat4(1));
    const glm::mat4 worldToMesh = glm::inverse(model);
    for (size_t i = 0; i < out.size() && i < list.size(); ++i)
        if (const Transform* bone = list[i].TryGet(); bone && !bone->gameObject().IsDestroyed())
            out[i] = worldToMesh * bone->localToWorldMatrix() * mesh.bindPoses[i];
}

GW_REGISTER(MeshRenderer) { type.Base<Renderer>(); }
GW_REGISTER(SkinnedMeshRenderer) { type.Base<Renderer>().Field("bones", &SkinnedMeshRenderer::bones); }

}  // namespace gw
