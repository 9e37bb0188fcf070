// GroundMarker: a target on the ground that reads by shape and motion, not only colour.
// A Ring lies flat around its object with a beacon of light rising from its middle; the
// ring breathes and the beacon pulses. An Arrow lies flat pointing along the object's
// forward (+z), bobbing towards where it points. Both glow in their colour. The marker
// makes its own pieces as children ("Ring" or "Arrow", and "Beacon"), so a scene needs
// only this component on the trigger it marks. Runs on the game clock. A beacon fades
// out as the camera that draws on top comes within a few metres of it, so a target the
// camera stands in never hides the view. FadeNearCamera does the same for any one piece
// (the route's posts).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace gw {

class Material;
class Mesh;

enum class MarkerShape { Ring, Arrow };

inline constexpr EnumName<MarkerShape> kMarkerShapeNames[] = {{"Ring", MarkerShape::Ring},
                                                              {"Arrow", MarkerShape::Arrow}};

template <>
struct FieldTraits<MarkerShape> : NamedEnumTraits<MarkerShape, kMarkerShapeNames> {};

class GroundMarker : public Component {
    GW_TYPE(GroundMarker)
public:
    MarkerShape shape = MarkerShape::Ring;
    float radius = 1.5f;                          // metres: the ring's, or the arrow's length / 2
    Color color{1.0f, 0.75f, 0.1f, 1.0f};         // as the eye sees it
    float pulseSeconds = 1.2f;                    // one breath of the ring and the beacon
    float beaconHeight = 6.0f;                    // metres; 0: no beacon

    void Awake() override;
    void Update() override;

    /// The flat meshes, centred on the origin on x-z facing up: a ring 1 across (0.8 of it
    /// open), and an arrow 1 long pointing +z.
    static std::shared_ptr<Mesh> RingMesh();
    static std::shared_ptr<Mesh> ArrowMesh();

    /// How much of the beacon shows for the camera on top: 1 from 6 m away across the
    /// ground, fading to 0 at 2.5 m (1 when no camera is on).
    float BeaconVisibility() const;

private:
    Transform& Part(const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material);

    std::shared_ptr<Material> material_, beaconMaterial_;
    Transform* shape_ = nullptr;
    Transform* beacon_ = nullptr;
    float clock_ = 0;
};

/// How much of something standing at `at` shows for the camera drawn on top: 1 from
/// `far` metres away across the ground, fading to 0 at `near` (1 when no camera is on).
float VisibilityNearCamera(World& world, const Vec3& at, float near, float far);

// FadeNearCamera: a post or pole that would fill the view when the camera stands at it
// fades out (its MeshFilter's colour loses its alpha) and is not drawn inside `near`.
class FadeNearCamera : public Component {
    GW_TYPE(FadeNearCamera)
public:
    float near = 2.5f;  // metres across the ground: gone inside this
    float far = 6.0f;   // metres: all of it from here on

    void Awake() override;
    void Update() override;

private:
    float alpha_ = 1;  // the colour's own alpha
};

}  // namespace gw
