// Renderer: draws its object's mesh with a list of materials. The scene gives the
// shared material assets; scripts change the per-object copies from materials(), so
// a texture scrolled on one object never moves on another that shares the asset.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace gw {

class Renderer : public Component {
    GW_TYPE(Renderer)
public:
    /// The scene's materials, shared with every object that names the same ones.
    List<Ref<Material>> sharedMaterials;
    bool castShadows = true;  // whether the sun's shadow map sees it (all receive shadows)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// This object's own copies of sharedMaterials, made on first use.
    List<Ref<Material>>& materials();
    /// The first of materials(); throws IndexOutOfRange when the list is empty.
    Material& material();
    /// What draws now: the object's copy once made, else the shared asset (may be null).
    std::shared_ptr<Material> DrawnMaterial(size_t index) const;
    size_t materialCount() const { return sharedMaterials.Items().size(); }

private:
    friend class RenderSystem;
    size_t renderSlot_ = 0;  // its place on the render system's list while enabled
    std::vector<std::shared_ptr<Material>> owned_;
    List<Ref<Material>> instances_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
    GW_TYPE(MeshRenderer)
};

/// A renderer whose mesh bends with a skeleton: its bones are ordinary objects (a model's
/// joint nodes), so clips and scripts that move them move the skin.
class SkinnedMeshRenderer : public Renderer {
    GW_TYPE(SkinnedMeshRenderer)
public:
    List<Ref<Transform>> bones;  // one per joint of the mesh, in the mesh's joint order

    /// Each joint's matrix from the mesh's space in the bind pose to where the bone has
    /// it now, in the space of a mesh drawn at `model` (mesh to world). A bone that is
    /// gone, or missing from the list, holds its part of the mesh in the bind pose.
    void JointMatrices(const Mesh& mesh, const glm::mat4& model, std::vector<glm::mat4>& out) const;
};

}  // namespace gw
