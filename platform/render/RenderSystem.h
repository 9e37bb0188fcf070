// RenderSystem: step 8 of the frame for pictures. It gathers the enabled cameras, the
// enabled renderers with their meshes and materials, and the texture draws made in
// OnGUI this frame, and hands them to the backend.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderBackend.h"

namespace gw {

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);

    /// Replaces the backend (the windowed host's OpenGL one); null keeps recording.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    /// The recording backend, or null when another one is set.
    RecordingBackend* recorder() { return dynamic_cast<RecordingBackend*>(backend_.get()); }

    /// Queues an immediate-mode draw for this frame's overlay.
    void QueueDraw(TextureDraw draw) { pending_.push_back(std::move(draw)); }
    /// The frame as it stands now (cameras, renderers, queued draws).
    RenderFrame BuildFrame() const;
    void Present() override;

private:
    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<TextureDraw> pending_;
};

}  // namespace gw
