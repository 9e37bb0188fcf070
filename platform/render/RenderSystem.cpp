#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace gw {
namespace {

void AddMesh(const GameObject& object, std::vector<MeshDraw>& out) {
    const Renderer* renderer = object.GetComponent<Renderer>();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (!renderer || !filter || !renderer->isActiveAndEnabled()) return;
    auto mesh = filter->mesh.Lock();
    if (!mesh) return;
    MeshDraw d;
    d.object = object.Path();
    d.model = filter->ModelMatrix();
    d.mesh = mesh;
    d.color = filter->color;
    for (size_t i = 0; i < renderer->materialCount(); ++i) d.materials.push_back(renderer->DrawnMaterial(i));
    out.push_back(std::move(d));
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), backend_(std::make_unique<RecordingBackend>()) {}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
}

RenderFrame RenderSystem::BuildFrame() const {
    RenderFrame f;
    f.frame = world_.frameCount();
    f.width = Screen::width();
    f.height = Screen::height();
    const float aspect = f.height > 0 ? float(f.width) / float(f.height) : 1.0f;
    for (const auto& o : world_.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        if (const Camera* cam = o->GetComponent<Camera>(); cam && cam->isActiveAndEnabled())
            f.cameras.push_back({o->Path(), cam->ViewMatrix(), cam->ProjectionMatrix(aspect), cam->depth,
                                 cam->backgroundColor});
        AddMesh(*o, f.meshes);
    }
    std::stable_sort(f.cameras.begin(), f.cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    f.overlay = pending_;
    return f;
}

void RenderSystem::Present() {
    const RenderFrame frame = BuildFrame();
    pending_.clear();
    backend_->Render(frame);
}

}  // namespace gw
