// ExcivtorControllar: the excavator's arm under the eight arm buttons. Every physics
// step it reads the ButtonsInfo flags, turns the body about its own up axis and bends
// the first arm, second arm and bucket with their shaft pieces, each within its limits,
// then runs the motor sound of the two button groups on the one audio source.
#pragma once

#include "Scenes/scripts/Controlls/ButtonType.h"
#include "Scenes/scripts/Game.h"
#include "platform/audio/Audio.h"

namespace groundworks {

class ExcivtorControllar : public Script {
    GW_TYPE(ExcivtorControllar)
public:
    // Pieces, bound in the scene. Each hinge turns about its local x axis.
    Ref<Transform> mainBody;             // turned about its own up axis by the base buttons
    Ref<Transform> firstArm;
    Ref<Transform> firstArmShafit;       // bound but never moved here
    Ref<Transform> firstArmShaftHolder;
    Ref<Transform> secondArm;
    Ref<Transform> armShaft;
    Ref<Transform> armShaftHolder;
    Ref<Transform> bucket;
    Ref<Transform> bucketShafit;
    Ref<Transform> bucketHolder;

    // Audio, bound in the scene: one source for the motor loop and the end sound.
    Ref<AudioSource> audioSource;
    Ref<AudioClip> armRotateClip;  // the motor loop
    Ref<AudioClip> endClip;        // played once when a group's buttons are let go

private:
    bool end = false;  // the body group started the motor loop

    // Joint angles, degrees; they live as long as the object and nothing sets them.
    float firstArmRotation = -20;
    float firstArmShaftHolderRotation = -19;
    float secondArmRotation = 0;
    float armShaftRotation = 0;
    float armShaftHolderRotation = 0;
    float bucketRotation = 0;
    float bucketShafitRotation = 4.75f;
    float bucketHolderRotation = 0;

public:
    int speed = 0;  // multiplier of every joint rate but the body's turn; set in the scene

private:
    bool pause = false;  // the hinge group started the motor loop

public:
    /// One physics step: the joint pass, then the body group's and the hinge group's sound.
    void FixedUpdate() override;
    /// How far the joint `button` works has travelled towards the limit the button moves
    /// it to: 0 at the other limit, 1 there. -1 for the base buttons: the body turns freely.
    float Travel(ButtonType button) const;

private:
    void JointPass(float dt, float s);
    void BaseAudio();
    void HingeAudio();
    /// Starts the loop while the group is held, or plays the end sound for the group
    /// that started it once none of its buttons is held.
    void GroupAudio(bool held, bool& started);
};

}  // namespace groundworks
