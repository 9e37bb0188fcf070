// RenderSystem: step 8 of the frame for pictures. It gathers the enabled cameras, the
// enabled renderers with their meshes and materials, and the texture draws made in
// OnGUI this frame, and hands them to the backend.
//
// Cameras and renderers put themselves on its lists while they are enabled on an active
// object (OnEnable / OnDisable), so a frame walks only what draws, never the whole scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderBackend.h"

namespace gw {

class Camera;
class DirectionalLight;
class ParticleSystem;
class MeshFilter;
class Renderer;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);

    /// Replaces the backend (the windowed host's OpenGL one); null keeps recording.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    /// The recording backend, or null when another one is set.
    RecordingBackend* recorder() { return recorder_; }
    /// Whether Present builds a frame and hands it to the backend (on unless switched
    /// off: the headless host has nobody to show it to). Off, the frame's queued draws
    /// are dropped and BuildFrame still answers on demand.
    void SetBuildsFrames(bool on) { buildsFrames_ = on; }
    bool buildsFrames() const { return buildsFrames_; }

    /// Queues an immediate-mode draw for this frame's overlay.
    void QueueDraw(TextureDraw draw) { pending_.push_back(std::move(draw)); }
    /// The frame as it stands now (cameras, renderers, queued draws).
    RenderFrame BuildFrame();
    void Present() override;
    /// Forgets the object in the kept frame, whose draws name objects by pointer.
    void OnObjectRemoved(GameObject& object) override;

    /// Every enabled camera on an active object, in rising depth (ties in scene order).
    std::vector<Camera*> Cameras();

    // From the components' OnEnable / OnDisable.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(DirectionalLight& light);
    void Remove(DirectionalLight& light);
    void Add(ParticleSystem& particles);
    void Remove(ParticleSystem& particles);

private:
    template <class T>
    struct Entry {
        T* component = nullptr;
        uint64_t order = 0;   // its object's place in scene order
        bool first = false;   // the first of its kind on its object: only that one draws
        const MeshFilter* filter = nullptr;  // renderers: the object's first mesh filter
        size_t scanned = 0;   // components looked at for the filter (an object's only grow)
    };
    template <class T>
    struct Registry {
        std::vector<Entry<T>> entries;
        bool unsorted = false;
        void Add(T& c);
        void Remove(T& c);
        /// The entries in scene order.
        std::vector<Entry<T>>& Sorted();
    };

    void Fill(RenderFrame& f);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    RecordingBackend* recorder_ = nullptr;
    bool buildsFrames_ = true;
    std::vector<TextureDraw> pending_;
    RenderFrame scratch_;  // reused frame to frame, so its lists keep their room
    Registry<Camera> cameras_;
    Registry<Renderer> renderers_;
    Registry<DirectionalLight> lights_;
    Registry<ParticleSystem> particleSystems_;
};

}  // namespace gw
