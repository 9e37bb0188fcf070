// VehicleRig: a vehicle controller's wheels on Bullet's raycast vehicle (btRaycastVehicle),
// riding on the chassis body as a BodyExtension. Internal to the vehicle package.
//
// Provides: suspension, engine force, brakes and steering per wheel; wheel rays that see
// only solid bodies and ground (never triggers, characters or the chassis itself); no
// driving while the chassis is kinematic.
// Leaves out: gears, clutch, differentials, tyre models beyond Bullet's friction slip.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/internal/BulletScene.h"

namespace gw {

class Rigidbody;

/// The wheels and tyres, fixed when the rig is made.
struct WheelSetup {
    std::vector<Vec3> positions;       // suspension tops in the vehicle's frame; the first two steer
    float radius = 0.45f;              // metres
    float suspensionRestLength = 0.35f;  // metres
    float suspensionStiffness = 20.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 1000.0f;
    float rollInfluence = 0.1f;
};

class VehicleRig : public BodyExtension {
public:
    VehicleRig(BulletScene& scene, const Rigidbody& rb, btRigidBody& chassis, const WheelSetup& setup);
    ~VehicleRig() override;

    void Attach(btDynamicsWorld& world) override;
    void Detach(btDynamicsWorld& world) override;

    /// Forces for the coming step: engine newtons per driven (rear) wheel, brake newtons
    /// per wheel, steering angle of the front wheels in radians (positive turns right).
    void Drive(float engine, float brake, float steerRadians);
    /// Speed along the vehicle's forward axis, km/h (negative when backing up).
    float SpeedKmh() const;
    int WheelCount() const;
    /// A wheel's centre and its turn (steering and rolling) in the world.
    Pose WheelPose(int index) const;
    bool WheelOnGround(int index) const;

private:
    class Raycaster;
    class Vehicle;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<Vehicle> vehicle_;
};

}  // namespace gw
