/*
 * Runs a vehicle's wheels on Bullet's raycast vehicle, which casts a ray per wheel instead of
 * simulating wheel bodies. The constructor fixes the wheel setup, and Attach adds the vehicle to
 * the world as an action that Bullet updates as it steps. Drive stores forces and steering that
 * stay in force until the next call. Speed and wheel poses are read back from the same Bullet
 * object.
 */
#include "platform/packages/vehicle/internal/VehicleRig.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace gw {
namespace {

const btVector3 kWheelDown(0, -1, 0);
const btVector3 kWheelAxle(-1, 0, 0);  // with this axle Bullet's wheel frame matches ours at rest
constexpr int kRight = 0, kUp = 1, kForward = 2;

}  // namespace

class VehicleRig::Raycaster : public btVehicleRaycaster {
public:
    Raycaster(BulletScene& scene, const Rigidbody& rb) : scene_(scene), rb_(rb) {}
    // A null return tells Bullet that the wheel is in the air. That covers a ray that hits nothing
    // and a hit object that is not a rigid body, for which upcast gives null.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const auto hit = scene_.CastRay(from, to, {&rb_, false, true});
        if (!hit.hit) return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        // Wheels push back on what they stand on; Bullet wants it as a rigid body.
        return const_cast<btRigidBody*>(btRigidBody::upcast(hit.object));
    }

private:
    BulletScene& scene_;
    const Rigidbody& rb_;
};

// The raycast vehicle, idle while its chassis is kinematic (frozen for a cut-scene).
class VehicleRig::Vehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        // Skipping the update also leaves Bullet's stored speed at its last value.
        if (getRigidBody()->isKinematicObject()) return;
        btRaycastVehicle::updateAction(world, step);
    }
};

VehicleRig::VehicleRig(BulletScene& scene, const Rigidbody& rb, btRigidBody& chassis, const WheelSetup& setup)
    : raycaster_(std::make_unique<Raycaster>(scene, rb)) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = setup.suspensionStiffness;
    tuning.m_suspensionDamping = setup.suspensionDamping;
    tuning.m_suspensionCompression = setup.suspensionCompression;
    tuning.m_frictionSlip = setup.frictionSlip;
    // The vehicle keeps a raw pointer to the raycaster. raycaster_ is declared before vehicle_, so
    // it is destroyed after it.
    vehicle_ = std::make_unique<Vehicle>(tuning, &chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(kRight, kUp, kForward);
    for (size_t i = 0; i < setup.positions.size(); ++i) {
        // The last argument marks the first two wheels as front wheels; Drive reads that flag to
        // choose which wheels steer and which pull.
        btWheelInfo& w = vehicle_->addWheel(ToBt(setup.positions[i]), kWheelDown, kWheelAxle, setup.suspensionRestLength,
                                            setup.radius, tuning, i < 2);
        w.m_suspensionStiffness = setup.suspensionStiffness;
        w.m_wheelsDampingRelaxation = setup.suspensionDamping;
        w.m_wheelsDampingCompression = setup.suspensionCompression;
        w.m_frictionSlip = setup.frictionSlip;
        // Bullet's tuning struct has no roll influence, so it has to be set on the wheel itself.
        w.m_rollInfluence = setup.rollInfluence;
    }
}

VehicleRig::~VehicleRig() = default;

void VehicleRig::Attach(btDynamicsWorld& world) { world.addAction(vehicle_.get()); }
void VehicleRig::Detach(btDynamicsWorld& world) { world.removeAction(vehicle_.get()); }

void VehicleRig::Drive(float engine, float brake, float steerRadians) {
    // Bullet's brake is the largest rolling-friction impulse per step.
    const btScalar brakeImpulse = brake * static_cast<btScalar>(World::kFixedDelta);
    // Front wheels get explicit zero engine force and rear wheels zero steering, while the brake
    // goes to all of them. With a 0.02 s step, 2500 N would become an impulse of 50.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const bool front = vehicle_->getWheelInfo(i).m_bIsFrontWheel;
        vehicle_->applyEngineForce(front ? 0 : engine, i);
        vehicle_->setBrake(brakeImpulse, i);
        vehicle_->setSteeringValue(front ? steerRadians : 0, i);
    }
}

float VehicleRig::SpeedKmh() const { return static_cast<float>(vehicle_->getCurrentSpeedKmHour()); }
int VehicleRig::WheelCount() const { return vehicle_->getNumWheels(); }

Pose VehicleRig::WheelPose(int index) const {
    // Recomputes the wheel from the chassis body's own transform; false means the motion state's
    // interpolated one is not used.
    vehicle_->updateWheelTransform(index, false);
    return ToGw(vehicle_->getWheelInfo(index).m_worldTransform);
}

bool VehicleRig::WheelOnGround(int index) const { return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact; }

}  // namespace gw
