/*
 * Turns player, gamepad, screen and autopilot requests into wheel forces, engine sound values and
 * wheel model poses. FixedUpdate runs the chain in order: find or build the rig, gather input,
 * ease the steering, read the speed, drive the rig, then work out the sound. LateUpdate copies the
 * resulting wheel poses to the models. The enabled player vehicles share one process-wide list,
 * whose newest live entry receives the player's input. The physics scene owns the rig, so it is
 * looked up through the Rigidbody whenever it is needed.
 */
#include "platform/packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/packages/vehicle/VehicleControls.h"
#include "platform/packages/vehicle/internal/VehicleRig.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gw {
namespace {

// Player vehicles in the order they were enabled; the last one alive is the active one.
std::vector<std::weak_ptr<Component>> gPlayers;

GW_PROCESS_RESET(VehiclePlayers) { gPlayers.clear(); }

// Removes expired entries along with the given vehicle. The destructor relies on this, because a
// weak pointer to an object being destroyed no longer locks and cannot be matched by address.
void Forget(const Component* vehicle) {
    std::erase_if(gPlayers, [vehicle](const std::weak_ptr<Component>& w) {
        auto p = w.lock();
        return !p || p.get() == vehicle;
    });
}

constexpr float kRollingBrake = 0.02f;  // share of the brake that holds a vehicle nobody drives
constexpr float kStoppedKmh = 1.0f;     // below this the brake pedal backs up instead
constexpr float kReverseShare = 0.6f;   // engine share when backing up
constexpr float kIdleLoudness = 0.35f;  // share of the maximum engine volume at idle

// The driving actions and what each one asks for (their keys are the player's: Controls).
struct ActionBinding {
    Action action;
    float DriveInput::*field;
    float amount;
};
// Amounts are added to the named field, so opposite steering keys held together give 1 - 1 = 0.
constexpr ActionBinding kActions[] = {
    {Action::Throttle, &DriveInput::throttle, 1}, {Action::Brake, &DriveInput::reverse, 1},
    {Action::SteerRight, &DriveInput::steer, 1},  {Action::SteerLeft, &DriveInput::steer, -1},
    {Action::Handbrake, &DriveInput::handbrake, 1},
};

void AddKeys(DriveInput& in) {
    for (const ActionBinding& k : kActions)
        if (Controls::Held(k.action)) in.*k.field += k.amount;
}

// One axis feeds two pedals: "Vertical" at -0.4 adds 0 to throttle and 0.4 to reverse.
void AddGamepad(DriveInput& in) {
    const float v = Input::GetAxis("Vertical");
    in.throttle += std::max(0.0f, v);
    in.reverse += std::max(0.0f, -v);
    in.steer += Input::GetAxis("Horizontal");
}

float ScreenSteer(const VehicleInput& s, float tiltSensitivity) {
    switch (VehicleControls::mode()) {
        case MobileControlMode::SteeringWheel: return s.steeringWheel;
        case MobileControlMode::TouchButtons: return (s.right ? 1.0f : 0.0f) - (s.left ? 1.0f : 0.0f);
        case MobileControlMode::Tilt: return Input::GetAxis("TiltX") * tiltSensitivity;
    }
    // Reached when the mode holds a value outside the enum, which SetMode does not check; the
    // screen then adds no steering.
    return 0;
}

void AddScreen(DriveInput& in, float tiltSensitivity) {
    const VehicleInput& s = VehicleControls::screen();
    in.steer += ScreenSteer(s, tiltSensitivity);
    in.throttle += s.gas ? 1.0f : 0.0f;
    in.reverse += s.brake ? 1.0f : 0.0f;
    in.handbrake += s.handbrake ? 1.0f : 0.0f;
}

// Runs after the sources are summed, so they can offset each other first: a right key (1) with the
// stick at -0.5 steers 0.5, while a key and a full stick (2) are cut to 1.
DriveInput Clamped(DriveInput in) {
    in.throttle = Mathf::Clamp01(in.throttle);
    in.reverse = Mathf::Clamp01(in.reverse);
    in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    in.handbrake = Mathf::Clamp01(in.handbrake);
    return in;
}

// Moves by at most maxStep and lands exactly on the target once it is that close, so it cannot
// overshoot.
float Approach(float from, float to, float maxStep) {
    return from + Mathf::Clamp(to - from, -maxStep, maxStep);
}

}  // namespace

VehicleController::~VehicleController() { Forget(this); }

// Searches from the newest entry back, so disabling or destroying the current vehicle hands
// control to the one enabled before it. The unchecked cast holds because OnEnable is the one place
// that adds entries, and it adds this type.
Ref<VehicleController> VehicleController::ActivePlayerVehicle() {
    for (auto it = gPlayers.rbegin(); it != gPlayers.rend(); ++it)
        if (auto p = std::static_pointer_cast<VehicleController>(it->lock()); p && !p->IsDestroyed()) return Ref<VehicleController>(p);
    return {};
}

bool VehicleController::IsActivePlayerVehicle() const { return ActivePlayerVehicle().TryGet() == this; }

Rigidbody& VehicleController::rigid() const {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) throw MissingReference("the Rigidbody of vehicle '" + gameObject().Path() + "'");
    return *rb;
}

void VehicleController::OnEnable() {
    toldNoBody_ = false;
    if (!isPlayerVehicle) return;
    // Dropping an old entry first avoids duplicates and moves a re-enabled vehicle to the end,
    // where it becomes the active one.
    Forget(this);
    gPlayers.push_back(shared_from_this());
}

void VehicleController::OnDisable() {
    Forget(this);
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    // Rig() is tested so that an extension of another kind on the same body is left in place. With
    // the rig gone, the next enable builds a new one from the current wheel fields.
    if (rb && rb->IsSimulated() && Rig()) PhysicsWorld::Of(world()).scene().SetExtension(*rb, nullptr);
    driven_ = false;
    input_ = {};
    steer_ = speedKmh_ = 0;
}

// Gives null for a missing or unsimulated body, and also when the body's extension is not a
// VehicleRig.
VehicleRig* VehicleController::Rig() const {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb || !rb->IsSimulated()) return nullptr;
    return dynamic_cast<VehicleRig*>(PhysicsWorld::Of(world()).scene().ExtensionOf(*rb));
}

VehicleRig* VehicleController::EnsureRig(Rigidbody& rb) {
    if (!rb.IsSimulated()) return nullptr;
    if (VehicleRig* rig = Rig()) return rig;
    BulletScene& scene = PhysicsWorld::Of(world()).scene();
    btRigidBody* chassis = scene.BodyOf(rb);
    if (!chassis) return nullptr;
    WheelSetup setup{wheelPositions,        wheelRadius,   suspensionRestLength, suspensionStiffness,
                     suspensionDamping,     suspensionCompression, frictionSlip, rollInfluence};
    auto rig = std::make_unique<VehicleRig>(scene, rb, *chassis, setup);
    // Taken before the move, which leaves the unique_ptr empty.
    VehicleRig* raw = rig.get();
    scene.SetExtension(rb, std::move(rig));
    wheelRest_.clear();
    // Each model's turn is stored relative to the vehicle at the moment the rig is built, so
    // LateUpdate can put it back on top of the wheel's pose. An empty slot still gets an entry,
    // which keeps the indices in line with `wheels`.
    const Quat toVehicle = glm::inverse(transform().rotation());
    for (const Ref<Transform>& w : wheels)
        wheelRest_.push_back(w.TryGet() ? toVehicle * w.TryGet()->rotation() : Quat(1, 0, 0, 0));
    return raw;
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb && !toldNoBody_) {
        toldNoBody_ = true;
        Log::Error("VehicleController on '" + gameObject().Path() + "' has no Rigidbody: it cannot drive");
    }
    VehicleRig* rig = rb ? EnsureRig(*rb) : nullptr;
    // A kinematic body keeps its rig but counts as not driven: its request is emptied, its speed
    // reads 0 and the steering eases back to centre.
    driven_ = rig && !rb->isKinematic;
    input_ = driven_ ? GatherInput() : DriveInput{};
    // steerSpeed is per second, so it is scaled to one step: at 4, a step of 0.02 s would move the
    // steering by at most 0.08.
    steer_ = Approach(steer_, input_.steer, steerSpeed * static_cast<float>(World::kFixedDelta));
    speedKmh_ = driven_ ? rig->SpeedKmh() : 0.0f;
    if (rig) Apply(*rig);
    UpdateEngineSound();
}

DriveInput VehicleController::GatherInput() const {
    // The autopilot request is the starting value, so it also reaches vehicles the player is not
    // driving.
    DriveInput in = autopilot;
    if (IsActivePlayerVehicle()) {
        // While the walking worker's touch controls are up, the keys walk instead of drive.
        if (!TouchControlCanvas::AnyActive()) {
            AddKeys(in);
            AddGamepad(in);
        }
        // Outside the canvas check, so the on-screen controls still count while the keys and
        // gamepad are ignored.
        AddScreen(in, tiltSensitivity);
    }
    return Clamped(in);
}

// The reverse pedal brakes above 1 km/h and pulls backwards below it. With the default fields, a
// full pedal at 30 km/h brakes with 2500 N per wheel; at 0.5 km/h it gives -2000 * 0.6 = -1200 N
// per driven wheel, until the vehicle backs up at 20 km/h.
void VehicleController::Apply(VehicleRig& rig) {
    float engine = 0, brake = 0;
    if (driven_) {
        if (speedKmh_ < maxSpeed) engine += input_.throttle * maxEngineForce;
        if (input_.reverse > 0 && speedKmh_ > kStoppedKmh) brake = input_.reverse * maxBrakeForce;
        else if (input_.reverse > 0 && speedKmh_ > -maxReverseSpeed) engine -= input_.reverse * maxEngineForce * kReverseShare;
        // The stronger of pedal and handbrake wins; they do not add up.
        brake = std::max(brake, input_.handbrake * maxBrakeForce);
    }
    // Also slows a driven vehicle that is coasting or past its speed limit: 0.02 * 2500 = 50 N per
    // wheel by default.
    if (engine == 0 && brake == 0) brake = kRollingBrake * maxBrakeForce;
    rig.Drive(engine, brake, steer_ * maxSteerAngle * Mathf::Deg2Rad);
}

void VehicleController::UpdateEngineSound() {
    const float revs = std::max(Mathf::Clamp01(std::abs(speedKmh_) / std::max(1.0f, maxSpeed)), 0.5f * input_.throttle);
    const float volume = Mathf::Clamp01(maxEngineSoundVolume);
    loudness_ = volume * (kIdleLoudness + (1 - kIdleLoudness) * revs);
    pitch_ = minEnginePitch + (maxEnginePitch - minEnginePitch) * revs;
}

void VehicleController::LateUpdate() {
    VehicleRig* rig = Rig();
    if (!rig) return;
    // `wheels` may have changed length since wheelRest_ was filled, so the shortest of the three
    // counts bounds the loop.
    const int n = std::min(rig->WheelCount(), static_cast<int>(std::min(wheels.size(), wheelRest_.size())));
    for (int i = 0; i < n; ++i) {
        Transform* model = wheels[i].TryGet();
        if (!model) continue;  // a wheel without a model is fine
        const Pose p = rig->WheelPose(i);
        // The rest turn is applied first and the wheel's steering and rolling after it; the other
        // order would spin the model about the wrong axis.
        model->SetPositionAndRotation(p.position, p.rotation * wheelRest_[i]);
    }
}

GW_REGISTER(VehicleController) {
    type.Field("isPlayerVehicle", &VehicleController::isPlayerVehicle)
        .Field("maxEngineForce", &VehicleController::maxEngineForce)
        .Field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("maxSpeed", &VehicleController::maxSpeed)
        .Field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .Field("tiltSensitivity", &VehicleController::tiltSensitivity)
        .Field("wheelPositions", &VehicleController::wheelPositions)
        .Field("wheels", &VehicleController::wheels)
        .Field("wheelRadius", &VehicleController::wheelRadius)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .Field("suspensionDamping", &VehicleController::suspensionDamping)
        .Field("suspensionCompression", &VehicleController::suspensionCompression)
        .Field("frictionSlip", &VehicleController::frictionSlip)
        .Field("rollInfluence", &VehicleController::rollInfluence)
        .Field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume)
        .Field("minEnginePitch", &VehicleController::minEnginePitch)
        .Field("maxEnginePitch", &VehicleController::maxEnginePitch);
}

}  // namespace gw
