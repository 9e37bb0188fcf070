// GroundMarker: a target on the ground that reads by shape and motion, not only colour.
// A Ring lies flat around its object with a beacon of light rising from its middle; the
// ring breathes and the beacon pulses. An Arrow lies flat pointing along the object's
// forward (+z), bobbing towards where it points. Both glow in their colour. The marker
// makes its own pieces as children ("Ring" or "Arrow", and "Beacon"), so a scene needs
// only this component on the trigger it marks. Runs on the game clock. A beacon fades
// out as the camera that draws on top comes within a few metres of it, so a target the
// camera stands in never hides the view.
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
    float BeaconVisibility();

private:
    Transform& Part(const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material);

    std::shared_ptr<Material> material_, beaconMaterial_;
    Transform* shape_ = nullptr;
    Transform* beacon_ = nullptr;
    float clock_ = 0;
};

}  // namespace gw
