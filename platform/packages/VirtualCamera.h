// VirtualCamera: moves its own object after a target each LateUpdate (after the
// target has moved that frame) and turns it to look at a target. Put it on the object
// that carries the Camera. With LookAt empty it looks at the Follow target; with both
// empty it stays where it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gw {

class World;

class VirtualCamera : public Component {
    GW_TYPE(VirtualCamera)
public:
    Ref<Transform> Follow;           // the object to stay with
    Ref<Transform> LookAt;           // the object to face (empty: Follow)
    int Priority = 10;               // among live virtual cameras, the highest leads
    Vec3 followOffset{0, 3, -6};     // metres from Follow, turned with it unless offsetInWorld
    bool offsetInWorld = false;
    Vec3 lookAtOffset{0, 1, 0};      // metres above (etc.) the LookAt target, in the world
    float damping = 0.0f;            // seconds to close most of the way (0: keeps up exactly)

    void LateUpdate() override;
    /// Where the camera wants to be now; its own position when Follow is empty.
    Vec3 DesiredPosition() const;

    /// The enabled virtual camera on an active object with the highest Priority (the
    /// first made wins a tie); null when none.
    static VirtualCamera* Live(const World& world);
};

}  // namespace gw
