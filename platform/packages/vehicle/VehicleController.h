// VehicleController: a four-wheeled vehicle on its object's Rigidbody, with suspension,
// engine, brakes and steering. The active player vehicle (the player vehicle enabled
// most recently) is driven by the keys (W/Up, S/Down, A/Left, D/Right, Space), the
// gamepad axes "Horizontal" and "Vertical", and the on-screen controls of the current
// mode (VehicleControls); every vehicle also takes its `autopilot` request.
//
// It is driven only while its object is active and its body is not kinematic. The
// engine sound is offered as a loudness (0..maxEngineSoundVolume) and a pitch, worked
// out from speed and throttle every physics step, for an audio source to follow.
//
// The wheel and tyre fields are read when the vehicle is enabled; change them before.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/vehicle/VehicleInput.h"

namespace gw {

class Rigidbody;
class VehicleRig;

class VehicleController : public Component {
    GW_TYPE(VehicleController)
public:
    bool isPlayerVehicle = true;         // becomes the active player vehicle when enabled
    float maxEngineForce = 2000.0f;      // newtons per driven (rear) wheel
    float maxBrakeForce = 2500.0f;       // newtons per wheel
    float maxSteerAngle = 35.0f;         // degrees at full lock
    float steerSpeed = 4.0f;             // full locks per second the front wheels turn at most
    float maxSpeed = 60.0f;              // km/h; the engine stops pulling above it
    float maxReverseSpeed = 20.0f;       // km/h
    float tiltSensitivity = 1.0f;        // steer per unit of the "TiltX" axis
    std::vector<Vec3> wheelPositions{    // suspension tops in the vehicle's frame; the first two steer
        {-0.9f, 0.3f, 1.4f}, {0.9f, 0.3f, 1.4f}, {-0.9f, 0.3f, -1.4f}, {0.9f, 0.3f, -1.4f}};
    std::vector<Ref<Transform>> wheels;  // optional wheel models, in the order of wheelPositions
    float wheelRadius = 0.45f;           // metres
    float suspensionRestLength = 0.35f;  // metres
    float suspensionStiffness = 20.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 1000.0f;        // tyre grip; lower slides sooner
    float rollInfluence = 0.1f;          // 0 keeps it from rolling over in turns, 1 is physical
    float maxEngineSoundVolume = 1.0f;   // 0..1, the loudest the engine gets
    float minEnginePitch = 0.8f;
    float maxEnginePitch = 2.0f;

    DriveInput autopilot;  // added to the player's inputs every step (autopilot, automation)

    ~VehicleController() override;

    /// The vehicle the player drives now, or an empty handle.
    static Ref<VehicleController> ActivePlayerVehicle();
    /// The Rigidbody on this object; throws MissingReference when there is none.
    Rigidbody& rigid() const;
    bool IsActivePlayerVehicle() const;
    /// True while it takes inputs: object active, body simulated and not kinematic.
    bool IsDriven() const { return driven_; }
    /// The request it acted on in the last step.
    const DriveInput& input() const { return input_; }
    float SpeedKmh() const { return speedKmh_; }
    float EngineLoudness() const { return loudness_; }  // 0..maxEngineSoundVolume
    float EnginePitch() const { return pitch_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    VehicleRig* Rig() const;
    VehicleRig* EnsureRig(Rigidbody& rb);
    DriveInput GatherInput() const;
    void Apply(VehicleRig& rig);
    void UpdateEngineSound();

    bool driven_ = false;
    bool toldNoBody_ = false;  // the missing Rigidbody is logged once per enable
    std::vector<Quat> wheelRest_;  // each wheel model's turn in the vehicle's frame at rest
    DriveInput input_;
    float steer_ = 0;  // -1..1, follows the request at steerSpeed
    float speedKmh_ = 0;
    float loudness_ = 0;
    float pitch_ = 1;
};

}  // namespace gw
