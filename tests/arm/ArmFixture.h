// An excavator built in code: the arm controller on the body's object with its ten
// pieces and one audio source, stepped one physics step (0.02 s) per frame.
#pragma once

#include <initializer_list>
#include <string>

#include "Scenes/scripts/ButtonsInfo.h"
#include "Scenes/scripts/ExcivtorControllar.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {

using gw::test::WorldFixture;

class ArmFixture : public WorldFixture {
protected:
    static constexpr float kDt = 0.02f;

    ArmFixture() {
        gw::Audio::SetBackend(nullptr);  // a fresh silent backend, its start count at 0
        GameObject& body = world.CreateObject("Excavator");
        arm = &body.AddComponent<ExcivtorControllar>();
        arm->speed = 10;
        arm->mainBody = Piece(body);
        Transform* parent = &body.transform();
        for (auto field : {&ExcivtorControllar::firstArm, &ExcivtorControllar::firstArmShafit,
                            &ExcivtorControllar::firstArmShaftHolder, &ExcivtorControllar::secondArm,
                            &ExcivtorControllar::armShaft, &ExcivtorControllar::armShaftHolder,
                            &ExcivtorControllar::bucket, &ExcivtorControllar::bucketShafit,
                            &ExcivtorControllar::bucketHolder}) {
            GameObject& piece = world.CreateObject("piece", parent);
            // A scene pose no hinge write would give, to see which pieces were written.
            piece.transform().SetLocalEulerAngles(kScenePose);
            arm->*field = Piece(piece);
        }
        source = &body.AddComponent<AudioSource>();
        arm->audioSource = source->SelfRef<AudioSource>();
        motor = AudioClip::Find("tone:110:2");
        endSound = AudioClip::Find("tone:440:0.5");
        arm->armRotateClip = Ref<AudioClip>(motor);
        arm->endClip = Ref<AudioClip>(endSound);
        world.Tick(0);  // starts the scripts without a physics step
    }

    static Ref<Transform> Piece(GameObject& o) { return Ref<Transform>(std::shared_ptr<Transform>(o.SelfRef().Lock(), &o.transform())); }

    /// Runs `n` physics steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    /// The hinge angle last written to a piece (its local x), degrees.
    static float Angle(const Ref<Transform>& piece) { return piece->localEulerAngles().x; }
    static bool Untouched(const Ref<Transform>& piece) { return piece->localEulerAngles() == kScenePose; }
    static bool Flag(ButtonType b) { return *ButtonsInfo::Flag(b); }
    static void Hold(ButtonType b, bool held = true) { *ButtonsInfo::Flag(b) = held; }

    int Starts() const { return static_cast<gw::SilentAudioBackend&>(gw::Audio::Backend()).startCount(); }

    static inline const Vec3 kScenePose{7, 8, 9};
    ExcivtorControllar* arm = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> motor, endSound;
};

}  // namespace groundworks::test
