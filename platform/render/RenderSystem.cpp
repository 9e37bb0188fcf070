/*
 * Gathers what the scene draws into a RenderFrame and hands it to the backend. Components enter
 * and leave four registries, which are put back in scene order only when read after a change. Fill
 * walks them, skips what is not live and takes the queued overlay draws with it. Present fills a
 * reused frame, then swaps it into the recorder or lends it to another backend; BuildFrame fills a
 * fresh one and puts the queue back.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace gw {
namespace {

// Drawn now: enabled, on an active object that is not on its way out.
bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().IsDestroyed(); }

}  // namespace

// Appends and leaves the ordering to Sorted, so enabling many components between two reads costs
// one sort.
template <class T>
void RenderSystem::Registry<T>::Add(T& c) {
    const GameObject& o = c.gameObject();
    c.renderSlot_ = entries.size();
    // An object's components are only ever added to, so the first of a kind stays first.
    entries.push_back({&c, o.serial(), o.template GetComponent<T>() == &c});
    unsorted = true;
}

// Takes constant time: the last entry moves into the gap and its component learns the new slot.
// Removing slot 1 of four puts entry 3 there, out of order until the next Sorted.
template <class T>
void RenderSystem::Registry<T>::Remove(T& c) {
    const size_t slot = c.renderSlot_;
    // A component that is not listed may hold a stale slot; it fails this check and nothing is
    // removed.
    if (slot >= entries.size() || entries[slot].component != &c) return;
    if (slot + 1 != entries.size()) {
        entries[slot] = entries.back();
        entries[slot].component->renderSlot_ = slot;
        unsorted = true;
    }
    entries.pop_back();
}

template <class T>
std::vector<RenderSystem::Entry<T>>& RenderSystem::Registry<T>::Sorted() {
    if (unsorted) {
        unsorted = false;
        std::sort(entries.begin(), entries.end(), [](const Entry<T>& a, const Entry<T>& b) { return a.order < b.order; });
        // Sorting moved the entries, so the slots must be written again or Remove would no longer
        // find its component.
        for (size_t i = 0; i < entries.size(); ++i) entries[i].component->renderSlot_ = i;
    }
    return entries;
}

RenderSystem::RenderSystem(World& world) : world_(world) { SetBackend(nullptr); }

// recorder_ points at the object backend_ owns, so the two must change together.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (backend) {
        backend_ = std::move(backend);
        recorder_ = dynamic_cast<RecordingBackend*>(backend_.get());
    } else {
        auto recording = std::make_unique<RecordingBackend>();
        recorder_ = recording.get();
        backend_ = std::move(recording);
    }
}

void RenderSystem::Add(Camera& camera) { cameras_.Add(camera); }
void RenderSystem::Remove(Camera& camera) { cameras_.Remove(camera); }
void RenderSystem::Add(Renderer& renderer) { renderers_.Add(renderer); }
void RenderSystem::Remove(Renderer& renderer) { renderers_.Remove(renderer); }
void RenderSystem::Add(DirectionalLight& light) { lights_.Add(light); }
void RenderSystem::Remove(DirectionalLight& light) { lights_.Remove(light); }
void RenderSystem::Add(ParticleSystem& particles) { particleSystems_.Add(particles); }
void RenderSystem::Remove(ParticleSystem& particles) { particleSystems_.Remove(particles); }

std::vector<Camera*> RenderSystem::Cameras() {
    std::vector<Camera*> cameras;
    for (const Entry<Camera>& e : cameras_.Sorted())
        if (Live(*e.component)) cameras.push_back(e.component);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void RenderSystem::Fill(RenderFrame& f) {
    f.frame = world_.frameCount();
    f.width = Screen::width();
    f.height = Screen::height();
    const float aspect = f.height > 0 ? float(f.width) / float(f.height) : 1.0f;

    f.cameras.clear();
    for (const Entry<Camera>& e : cameras_.Sorted()) {
        const Camera& cam = *e.component;
        if (!e.first || !Live(cam)) continue;
        f.cameras.push_back({cam.gameObject().Path(), cam.ViewMatrix(), cam.ProjectionMatrix(aspect), cam.depth,
                             cam.backgroundColor, cam.exposure, cam.fogStart, cam.fogEnd, cam.farClipPlane});
    }
    f.sun = SunView{};
    for (const Entry<DirectionalLight>& e : lights_.Sorted()) {
        const DirectionalLight& light = *e.component;
        if (!Live(light)) continue;
        f.sun = {true,           light.TowardsSun(), light.color,        light.intensity,     light.skyColor,
                 light.groundColor, light.horizonColor, light.ambientIntensity, light.shadows};
        break;
    }
    std::stable_sort(f.cameras.begin(), f.cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });

    // Each draw is written over last frame's in place, so its material list keeps its room.
    size_t n = 0;
    for (Entry<Renderer>& e : renderers_.Sorted()) {
        const Renderer& renderer = *e.component;
        if (!e.first || !Live(renderer)) continue;
        const GameObject& object = renderer.gameObject();
        // The filter is looked for again only when the object has gained components. One with two
        // components and no filter is searched once, then not again until a third is added.
        if (!e.filter && e.scanned != object.components().size()) {
            e.filter = object.GetComponent<MeshFilter>();
            e.scanned = object.components().size();
        }
        if (!e.filter) continue;
        auto mesh = e.filter->mesh.Lock();
        if (!mesh) continue;
        if (n == f.meshes.size()) f.meshes.emplace_back();
        MeshDraw& d = f.meshes[n++];
        d.object = &object;
        d.model = e.filter->ModelMatrix();
        d.mesh = std::move(mesh);
        d.color = e.filter->color;
        d.castShadows = renderer.castShadows;
        d.materials.resize(renderer.materialCount());
        for (size_t i = 0; i < d.materials.size(); ++i) d.materials[i] = renderer.DrawnMaterial(i);
        // A rigid mesh, or a skinned one under another kind of renderer, gets an empty joint list
        // and so draws rigid.
        const auto* skinned = d.mesh->skinned() ? dynamic_cast<const SkinnedMeshRenderer*>(&renderer) : nullptr;
        if (skinned) skinned->JointMatrices(*d.mesh, d.model, d.joints);
        else d.joints.clear();
    }
    // Drops what a longer frame left behind, with its hold on meshes and materials: three draws
    // after five removes two.
    f.meshes.resize(n);

    size_t systems = 0;
    for (const Entry<ParticleSystem>& e : particleSystems_.Sorted()) {
        const ParticleSystem& ps = *e.component;
        if (!Live(ps) || ps.particles().empty()) continue;
        if (systems == f.particles.size()) f.particles.emplace_back();
        ParticleDraw& d = f.particles[systems++];
        d.object = &ps.gameObject();
        d.texture = ps.texture.Lock();
        d.sprites.resize(ps.particles().size());
        for (size_t i = 0; i < d.sprites.size(); ++i) {
            const ParticleSystem::Particle& p = ps.particles()[i];
            // The share of its life gone by. At age 1 of life 4 it is 0.25, so a size going from 1
            // to 3 is drawn at 1.5.
            const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            d.sprites[i] = {ps.WorldPosition(p), glm::mix(ps.startSize, ps.endSize, t), glm::mix(ps.startColor, ps.endColor, t)};
        }
    }
    f.particles.resize(systems);
    // The frame's old overlay list becomes the next queue, so its room is reused once cleared.
    f.overlay.swap(pending_);
    pending_.clear();
}

// scratch_ needs no such care, since Fill rewrites the object of each draw it keeps.
void RenderSystem::OnObjectRemoved(GameObject& object) {
    if (recorder_) recorder_->Forget(object);
}

RenderFrame RenderSystem::BuildFrame() {
    RenderFrame f;
    Fill(f);
    pending_ = f.overlay;  // asking for the frame leaves this frame's draws queued
    return f;
}

void RenderSystem::Present() {
    if (!buildsFrames_) {
        // With no Fill to take the queue, it would otherwise grow from frame to frame.
        pending_.clear();
        return;
    }
    Fill(scratch_);
    // Keep swaps, so scratch_ comes back holding the frame kept before and Fill writes over that
    // one next.
    if (recorder_) recorder_->Keep(scratch_);
    else backend_->Render(scratch_);
}

}  // namespace gw
