/*
 * Builds flat ring and arrow markers out of child objects and animates them every frame, and fades
 * things that stand too close to the top camera. A marker's Awake creates the parts and keeps
 * pointers to their transforms and materials; Update then drives size, place and glow from one
 * clock. The beacon and FadeNearCamera share the same distance rule, and both switch the renderer
 * off once nothing shows.
 */
#include "platform/render/GroundMarker.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace gw {
namespace {

constexpr float kLift = 0.03f;  // above the ground, so the ground never covers it
// A beacon the camera stands close to would fill the view: it fades out from kFadeFar
// metres (across the ground, from its pole) and is gone at kFadeNear.
constexpr float kFadeFar = 6.0f;
constexpr float kFadeNear = 2.5f;

// Expects the positions to be filled in already: normals and UVs are made one per position, with x
// and z from -0.5 to 0.5 becoming 0 to 1. The bounds are the full unit square, even for the
// narrower arrow.
void Finish(Mesh& m, const char* name) {
    m.name = name;
    m.normals.assign(m.positions.size(), Vec3(0, 1, 0));
    for (const Vec3& p : m.positions) m.uvs.emplace_back(p.x + 0.5f, p.z + 0.5f);
    m.boundsMin = Vec3(-0.5f, 0, -0.5f);
    m.boundsMax = Vec3(0.5f, 0, 0.5f);
}

// Makes a new material on each call, because Update rewrites a marker's glow and a shared one
// would make all markers pulse together.
std::shared_ptr<Material> Glowing(const Color& color, float alpha) {
    auto m = std::make_shared<Material>();
    m->name = "GroundMarker";
    m->color = Color(color.r, color.g, color.b, alpha);
    m->emissive = color * 0.8f;
    m->roughness = 0.6f;
    return m;
}

/// Draws `o`'s renderer only while some of it shows.
void ShowIfSeen(GameObject& o, float seen) {
    // SetEnabled is called only when the state has to change, not on every frame.
    if (auto* r = o.GetComponent<MeshRenderer>(); r && r->enabled() != (seen > 0)) r->SetEnabled(seen > 0);
}

}  // namespace

// Built on the first call and shared by every ring afterwards, so a marker sets its size on the
// MeshFilter and must leave the vertices alone.
std::shared_ptr<Mesh> GroundMarker::RingMesh() {
    static const std::shared_ptr<Mesh> ring = [] {
        auto m = std::make_shared<Mesh>();
        constexpr int kSegments = 48;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * float(i) / kSegments;
            m->positions.emplace_back(0.5f * std::cos(a), 0, 0.5f * std::sin(a));
            m->positions.emplace_back(0.4f * std::cos(a), 0, 0.4f * std::sin(a));
        }
        for (uint32_t i = 0; i < kSegments; ++i) {
            // Even vertices are on the outer edge and odd ones on the inner. The remainder closes
            // the ring: segment 47 joins vertices 94 and 95 to 0 and 1.
            const uint32_t o = i * 2, n = ((i + 1) % kSegments) * 2;
            // Wound so that (b - a) x (c - a) points up.
            m->indices.insert(m->indices.end(), {o, o + 1, n, n, o + 1, n + 1});
        }
        Finish(*m, "GroundMarker:Ring");
        return m;
    }();
    return ring;
}

std::shared_ptr<Mesh> GroundMarker::ArrowMesh() {
    static const std::shared_ptr<Mesh> arrow = [] {
        auto m = std::make_shared<Mesh>();
        m->positions = {{-0.12f, 0, -0.5f}, {0.12f, 0, -0.5f}, {0.12f, 0, 0.1f}, {-0.12f, 0, 0.1f},
                        {-0.3f, 0, 0.1f},   {0.3f, 0, 0.1f},   {0, 0, 0.5f}};
        // Two triangles for the shaft and one for the head, all wound to face up.
        m->indices = {0, 3, 1, 1, 3, 2, 4, 6, 5};
        Finish(*m, "GroundMarker:Arrow");
        return m;
    }();
    return arrow;
}

Transform& GroundMarker::Part(const char* name, const std::shared_ptr<Mesh>& mesh,
                              const std::shared_ptr<Material>& material) {
    GameObject& part = world().CreateObject(name, &transform());
    part.AddComponent<MeshFilter>().mesh = Ref<Mesh>(mesh);
    auto& r = part.AddComponent<MeshRenderer>();
    r.castShadows = false;
    r.sharedMaterials.Add(Ref<Material>(material));
    return part.transform();
}

void GroundMarker::Awake() {
    material_ = Glowing(color, 1);
    const bool ring = shape == MarkerShape::Ring;
    shape_ = &Part(ring ? "Ring" : "Arrow", ring ? RingMesh() : ArrowMesh(), material_);
    // Without a beacon both beacon pointers stay null, and Update tests beacon_ before using
    // either.
    if (ring && beaconHeight > 0) {
        beaconMaterial_ = Glowing(color, 0.35f);
        beacon_ = &Part("Beacon", Mesh::Find("Cylinder"), beaconMaterial_);
    }
    // Gives the new parts their size, place and glow at once instead of leaving them as created
    // until the next frame.
    Update();
}

void GroundMarker::Update() {
    clock_ += Time::deltaTime();
    // The lower limit of 0.05 keeps a zero period from dividing by zero. At 1.2 seconds the wave
    // peaks when the clock reads 0.3.
    const float wave = std::sin(clock_ * 6.2831853f / std::max(0.05f, pulseSeconds));
    const float up = (wave + 1) * 0.5f;  // 0 .. 1
    const auto size = [](Transform* t, const Vec3& s) {
        if (auto* f = t ? t->gameObject().GetComponent<MeshFilter>() : nullptr) f->size = s;
    };
    if (shape == MarkerShape::Ring) {
        // A radius of 1.5 breathes between 2.76 and 3.24 metres across.
        const float across = radius * 2 * (1 + 0.08f * wave);
        shape_->SetLocalPosition(Vec3(0, kLift, 0));
        size(shape_, Vec3(across, 1, across));
        if (beacon_) {
            // A thin column of light (the cylinder is 2 tall), standing on the ground.
            beacon_->SetLocalPosition(Vec3(0, beaconHeight * 0.5f, 0));
            // Half the height, since the mesh is 2 tall: a beacon of 6 gets size 3 and its centre
            // at 3, so it spans 0 to 6.
            size(beacon_, Vec3(0.25f + 0.05f * wave, beaconHeight * 0.5f, 0.25f + 0.05f * wave));
            const float seen = BeaconVisibility();
            // Alpha pulses between 0.25 and 0.4 before fading; the glow is scaled by the same
            // factor so that it goes out with it.
            beaconMaterial_->color.a = (0.25f + 0.15f * up) * seen;
            beaconMaterial_->emissive = color * 0.8f * seen;
            ShowIfSeen(beacon_->gameObject(), seen);
        }
    } else {
        // Bobs towards where it points.
        shape_->SetLocalPosition(Vec3(0, kLift, 0.25f * radius * up));
        // The arrow mesh is 1 long, so a radius of 1.5 makes it 3 metres.
        size(shape_, Vec3(radius * 2, 1, radius * 2));
    }
    material_->emissive = color * (0.6f + 0.3f * up);
}

float VisibilityNearCamera(World& world, const Vec3& at, float near, float far) {
    const std::vector<Camera*> cameras = world.System<RenderSystem>().Cameras();
    if (cameras.empty()) return 1;
    const Vec3 eye = cameras.back()->transform().position();  // the view on top is the one seen
    const float across = glm::length(Vec2(eye.x - at.x, eye.z - at.z));
    // With near 2.5 and far 6, a camera 4.25 metres away gives 0.5. When far is not beyond near,
    // the fade becomes a hard step at near, which also avoids dividing by zero.
    return far > near ? Mathf::Clamp01((across - near) / (far - near)) : (across >= near ? 1.0f : 0.0f);
}

float GroundMarker::BeaconVisibility() const {
    return VisibilityNearCamera(world(), transform().position(), kFadeNear, kFadeFar);
}

void FadeNearCamera::Awake() {
    // Kept so that Update scales the starting alpha each time; scaling the current one would
    // shrink it further every frame.
    if (const auto* f = gameObject().GetComponent<MeshFilter>()) alpha_ = f->color.a;
}

void FadeNearCamera::Update() {
    const float seen = VisibilityNearCamera(world(), transform().position(), near, far);
    if (auto* f = gameObject().GetComponent<MeshFilter>()) f->color.a = alpha_ * seen;
    // Only the renderer is switched off, so this component keeps updating and can bring the piece
    // back when the camera leaves.
    ShowIfSeen(gameObject(), seen);
}

GW_REGISTER(FadeNearCamera) { type.Field("near", &FadeNearCamera::near).Field("far", &FadeNearCamera::far); }

GW_REGISTER(GroundMarker) {
    type.Field("shape", &GroundMarker::shape)
        .Field("radius", &GroundMarker::radius)
        .Field("color", &GroundMarker::color)
        .Field("pulseSeconds", &GroundMarker::pulseSeconds)
        .Field("beaconHeight", &GroundMarker::beaconHeight);
}

}  // namespace gw
