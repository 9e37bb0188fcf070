// ChaseCamera: keeps its object (the driving camera) with whichever vehicle the package
// drives now, so one camera serves every level's truck. The cycle key (C) goes through
// three views: behind the truck (chase), in its cab, and a free orbit round it turned by
// the gamepad's right stick ("LookX"/"LookY") or a drag with the right mouse button
// ("OrbitX"/"OrbitY", degrees this frame). Cut-scene cameras are other cameras, so they
// keep their priority over all three.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

enum class DrivingView { Chase, Cab, Orbit };

class ChaseCamera : public Component {
    GW_TYPE(ChaseCamera)
public:
    static constexpr float kStickDegreesPerSecond = 120;

    Vec3 offset{0, 4, -9};     // metres behind and above the vehicle, in its own frame
    Vec3 lookOffset{0, 1, 0};  // metres above the vehicle's origin to look at
    float damping = 6;         // how fast it catches up, per second (0: at once)
    Vec3 cabOffset{0, 2.3f, 0.4f};  // metres, the driver's eyes in the vehicle's frame
    float orbitDistance = 12;       // metres from the vehicle in the orbit view
    DrivingView view = DrivingView::Chase;

    void LateUpdate() override;

private:
    void Chase(const Transform& target, const Quat& heading);
    void Cab(const Transform& target, const Quat& heading);
    void Orbit(const Transform& target);
    void LookAt(const Vec3& point);
    float orbitYaw_ = 0;     // degrees about the vertical, 0 behind the vehicle's start heading
    float orbitPitch_ = 25;  // degrees above the horizon
};

}  // namespace gw
