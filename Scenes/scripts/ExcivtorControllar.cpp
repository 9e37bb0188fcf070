#include "Scenes/scripts/ExcivtorControllar.h"

#include "Scenes/scripts/ButtonsInfo.h"

namespace groundworks {
namespace {

struct Range {
    float lower, upper;  // degrees
};

// Every joint's range of travel, degrees.
constexpr Range kFirstArm{-20, 30};
constexpr Range kFirstArmShaftHolder{-19, 32.5f};
constexpr Range kSecondArm{-60, 0};
constexpr Range kArmShaft{0, 52};
constexpr Range kArmShaftHolder{-9.5f, 0};
constexpr Range kBucket{-95, 0};
constexpr Range kBucketShafit{4.75f, 100};
constexpr Range kBucketHolder{0, 3};

constexpr float kBodyTurnRate = 10;  // degrees per second, not scaled by speed

// The lower limit below it, else the upper above it, else the value itself.
float Clamp(float value, Range r) {
    if (value < r.lower) return r.lower;
    if (value > r.upper) return r.upper;
    return value;
}

// The hinge pose: the angle about local x, nothing about y and z.
void Write(const Ref<Transform>& piece, float angle) { piece->SetLocalEulerAngles(Vec3(angle, 0, 0)); }

// Clamps the angle into its range, stores it and writes the piece.
void Set(const Ref<Transform>& piece, float& angle, float value, Range r) {
    angle = Clamp(value, r);
    Write(piece, angle);
}

// A joint moved by factor f turns at f * speed degrees a second; the product is formed
// as speed times factor, then times the step, in single precision.
void Move(const Ref<Transform>& piece, float& angle, Range r, float dt, float s, float f) {
    Set(piece, angle, angle + dt * (s * f), r);
}

// The bucket shaft turns faster once the bucket is past the middle of its travel.
float BucketShaftFactor(float b) { return b > -47.5f ? 16.865f : 21.2f; }

}  // namespace

void ExcivtorControllar::FixedUpdate() {
    // Read inside the physics step: the fixed step.
    const float dt = Time::deltaTime();
    JointPass(dt, static_cast<float>(speed));
    BaseAudio();
    HingeAudio();
}

void ExcivtorControllar::JointPass(float dt, float s) {
    if (ButtonsInfo::baseLeftPressing) mainBody->Rotate(Vec3(0, -kBodyTurnRate * dt, 0), Space::Self);
    if (ButtonsInfo::baseRightPressing) mainBody->Rotate(Vec3(0, kBodyTurnRate * dt, 0), Space::Self);
    if (ButtonsInfo::arm1downPressing) {
        Move(firstArm, firstArmRotation, kFirstArm, dt, s, 5);
        Move(firstArmShaftHolder, firstArmShaftHolderRotation, kFirstArmShaftHolder, dt, s, 5.2f);
    }
    if (ButtonsInfo::arm1upPressing) {
        Move(firstArm, firstArmRotation, kFirstArm, dt, s, -5);
        Move(firstArmShaftHolder, firstArmShaftHolderRotation, kFirstArmShaftHolder, dt, s, -5.2f);
    }
    if (ButtonsInfo::bucketdownPressing) {
        Move(secondArm, secondArmRotation, kSecondArm, dt, s, -6);
        Move(armShaft, armShaftRotation, kArmShaft, dt, s, 5.2f);
        // The holder slows down once it is no longer above -7.5.
        const float k = armShaftHolderRotation > -7.5f ? 1.5f : 0.95f;
        Set(armShaftHolder, armShaftHolderRotation, armShaftHolderRotation - dt * (s * k), kArmShaftHolder);
    }
    if (ButtonsInfo::bucketupPressing) {
        Move(secondArm, secondArmRotation, kSecondArm, dt, s, 6);
        Move(armShaft, armShaftRotation, kArmShaft, dt, s, -5.2f);
        // The holder follows the shaft at twice the rate low down, at the rate in the
        // middle, and not at all at exactly 13 or from 37 up.
        const float a = armShaftRotation;
        float holder = armShaftHolderRotation;
        if (a < 13) holder += dt * (s + s);
        else if (a > 13 && a < 37) holder += dt * s;
        Set(armShaftHolder, armShaftHolderRotation, holder, kArmShaftHolder);
    }
    if (ButtonsInfo::arm2upPressing) {
        Move(bucket, bucketRotation, kBucket, dt, s, -19);
        const float b = bucketRotation;
        Move(bucketShafit, bucketShafitRotation, kBucketShafit, dt, s, BucketShaftFactor(b));
        float holder = bucketHolderRotation;
        if (b < -47.5f) holder += dt * (s * 1.2f);
        Set(bucketHolder, bucketHolderRotation, holder, kBucketHolder);
    }
    if (ButtonsInfo::arm2downPressing) {
        Move(bucket, bucketRotation, kBucket, dt, s, 19);
        const float b = bucketRotation;
        Set(bucketShafit, bucketShafitRotation, bucketShafitRotation - dt * (s * BucketShaftFactor(b)),
            kBucketShafit);
        float holder = bucketHolderRotation;
        if (b < -47.5f) holder += dt * (s * -1.2f);
        Set(bucketHolder, bucketHolderRotation, holder, kBucketHolder);
    }
}

float ExcivtorControllar::Travel(ButtonType button) const {
    // The joint each button works, its range, and whether the button drives it upwards.
    const auto towards = [](float angle, Range r, bool up) {
        const float t = (angle - r.lower) / (r.upper - r.lower);
        return up ? t : 1 - t;
    };
    switch (button) {
        case ButtonType::arm1up: return towards(firstArmRotation, kFirstArm, false);
        case ButtonType::arm1down: return towards(firstArmRotation, kFirstArm, true);
        case ButtonType::arm2up: return towards(bucketRotation, kBucket, false);
        case ButtonType::arm2down: return towards(bucketRotation, kBucket, true);
        case ButtonType::bucketup: return towards(secondArmRotation, kSecondArm, true);
        case ButtonType::bucketdown: return towards(secondArmRotation, kSecondArm, false);
        default: return -1;
    }
}

void ExcivtorControllar::BaseAudio() {
    GroupAudio(ButtonsInfo::baseLeftPressing || ButtonsInfo::baseRightPressing || ButtonsInfo::arm1downPressing ||
                   ButtonsInfo::arm1upPressing,
               end);
}

void ExcivtorControllar::HingeAudio() {
    GroupAudio(ButtonsInfo::arm2downPressing || ButtonsInfo::arm2upPressing || ButtonsInfo::bucketdownPressing ||
                   ButtonsInfo::bucketupPressing,
               pause);
}

void ExcivtorControllar::GroupAudio(bool held, bool& started) {
    if (held) {
        // Only a source not already on the loop starts it, and only then does this
        // group own the end sound.
        if (audioSource->clip != armRotateClip) {
            audioSource->loop = true;
            audioSource->clip = armRotateClip;
            audioSource->Play();
            started = true;
        }
    } else if (started) {
        audioSource->loop = false;
        audioSource->Pause();
        audioSource->clip = endClip;
        audioSource->Play();
        started = false;
    }
}

GW_REGISTER(ExcivtorControllar) {
    type.Field("mainBody", &ExcivtorControllar::mainBody)
        .Field("firstArm", &ExcivtorControllar::firstArm)
        .Field("firstArmShafit", &ExcivtorControllar::firstArmShafit)
        .Field("firstArmShaftHolder", &ExcivtorControllar::firstArmShaftHolder)
        .Field("secondArm", &ExcivtorControllar::secondArm)
        .Field("armShaft", &ExcivtorControllar::armShaft)
        .Field("armShaftHolder", &ExcivtorControllar::armShaftHolder)
        .Field("bucket", &ExcivtorControllar::bucket)
        .Field("bucketShafit", &ExcivtorControllar::bucketShafit)
        .Field("bucketHolder", &ExcivtorControllar::bucketHolder)
        .Field("audioSource", &ExcivtorControllar::audioSource)
        .Field("armRotateClip", &ExcivtorControllar::armRotateClip)
        .Field("endClip", &ExcivtorControllar::endClip)
        .Field("speed", &ExcivtorControllar::speed);
}

}  // namespace groundworks
