// The truck's engine and reverse beeper, and the workers' footsteps, on the silent
// backend: which voices sound, and how pitch, volume and cadence follow the driving.
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/vehicle/VehicleFixture.h"

namespace gw::test {
namespace {

class SoundsFixture : public VehicleFixture {
protected:
    SoundsFixture() {
        // The cast below relies on a null backend making Audio fall back to SilentAudioBackend;
        // with any other type `backend` would be null and VoiceOf could not look anything up.
        Audio::SetBackend(nullptr);
        backend = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
        Ground();
    }
    // Makes a source as a child of `parent`, owned by the world. It does not play on awake, so a
    // voice that sounds was started by the component under test.
    AudioSource& Source(GameObject& parent, const std::string& name, const char* clip) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&parent.transform());
        AudioSource& s = o.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.pauseWithGame = true;
        s.clip = AudioClip::Find(clip);
        return s;
    }
    // Looks the voice up by the source's current id on each call. Tests that read through the
    // result check isPlaying() first, because a silent source may have no voice to find.
    const SilentAudioBackend::Voice* VoiceOf(const AudioSource& s) const { return backend->Find(s.voice()); }
    SilentAudioBackend* backend = nullptr;
};

class VehicleSoundsTest : public SoundsFixture {
protected:
    // The initialisers run in the order the members are declared. The engine source is therefore
    // child 0 of the rig and the beeper child 1, which is how the body below tells them apart;
    // swapping the two members would swap the sounds.
    VehicleSoundsTest()
        : truck(Truck("Truck")),
          vehicle(*truck.GetComponent<VehicleController>()),
          rig(world.CreateObject("TruckSounds")),
          sounds(rig.AddComponent<VehicleSounds>()),
          engine(Source(rig, "Engine", "tone:110:30")),
          beeper(Source(rig, "Beeper", "tone:1000:1")) {
        sounds.engine = rig.transform().GetChild(0)->gameObject().GetRef<AudioSource>();
        sounds.reverseBeeper = rig.transform().GetChild(1)->gameObject().GetRef<AudioSource>();
        Seconds(2);  // settle on the suspension
    }
    GameObject& truck;
    VehicleController& vehicle;
    GameObject& rig;
    VehicleSounds& sounds;
    AudioSource& engine;
    AudioSource& beeper;
};

TEST_F(VehicleSoundsTest, TheEngineLoopsAndItsPitchAndVolumeFollowTheRevsSmoothly) {
    ASSERT_TRUE(engine.isPlaying());
    EXPECT_TRUE(VoiceOf(engine)->loop);
    EXPECT_NEAR(VoiceOf(engine)->pitch, vehicle.EnginePitch(), 1e-3f) << "idle";
    EXPECT_NEAR(VoiceOf(engine)->volume, vehicle.EngineLoudness(), 1e-3f);
    const float idlePitch = VoiceOf(engine)->pitch, idleVolume = VoiceOf(engine)->volume;

    Input::SetKey("W", true);
    // Few enough frames to catch the voice between two values: the revs are already more than 0.3
    // above idle, while the voice has left idle but is still over 0.1 short of them.
    Frames(3);
    ASSERT_GT(vehicle.EnginePitch(), idlePitch + 0.3f) << "the throttle raises the revs at once";
    EXPECT_GT(VoiceOf(engine)->pitch, idlePitch);
    EXPECT_LT(VoiceOf(engine)->pitch, vehicle.EnginePitch() - 0.1f) << "the sound glides up, no jump";
    Seconds(3);
    EXPECT_GT(vehicle.SpeedKmh(), 20);
    EXPECT_NEAR(VoiceOf(engine)->pitch, vehicle.EnginePitch(), 0.05f) << "caught up with the revs";
    EXPECT_GT(VoiceOf(engine)->pitch, idlePitch + 0.3f);
    EXPECT_GT(VoiceOf(engine)->volume, idleVolume + 0.2f);
    EXPECT_GT(engine.time(), 0.0) << "the loop goes on at its pitch";
    Input::SetKey("W", false);

    Hold({"Space"}, 4);
    ASSERT_NEAR(vehicle.SpeedKmh(), 0.0f, 0.5f);
    EXPECT_NEAR(VoiceOf(engine)->pitch, idlePitch, 0.05f) << "idling again";
    // Counted over idling, driving and braking, so a loop restarted at a change of speed would
    // show up here as a second start.
    EXPECT_EQ(backend->startCount(), 1) << "one engine voice all along";
    // The rig is not a child of the truck, so equal positions mean that VehicleSounds moves it
    // there.
    EXPECT_EQ(sounds.transform().position(), truck.transform().position()) << "heard from the truck";
}

TEST_F(VehicleSoundsTest, TheBeeperSoundsOnlyWhileReversing) {
    EXPECT_FALSE(beeper.isPlaying()) << "standing";
    Input::SetKey("W", true);
    Seconds(2);
    EXPECT_FALSE(beeper.isPlaying()) << "forwards";
    Input::SetKey("W", false);
    Input::SetKey("S", true);
    // The truck is still rolling forwards from the two seconds of W, so S slows it before it can
    // reverse.
    Frames(3);
    EXPECT_FALSE(beeper.isPlaying()) << "the same pedal brakes first";
    Seconds(4);
    // Speed is signed, negative when backing up. Asserting it first keeps a truck that never
    // reversed from looking like a beeper fault.
    ASSERT_LT(vehicle.SpeedKmh(), -1);
    EXPECT_TRUE(beeper.isPlaying()) << "backing up";
    EXPECT_TRUE(VoiceOf(beeper)->loop);
    Input::SetKey("S", false);
    Hold({"Space"}, 3);
    EXPECT_FALSE(beeper.isPlaying()) << "stopped again";
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(VehicleSoundsTest, FollowsTheActiveTruckAndFallsSilentWithoutOne) {
    GameObject& second = Truck("Second", {10, 0.4f, 0});
    Seconds(1);
    EXPECT_EQ(sounds.transform().position(), second.transform().position()) << "the one enabled last";
    second.SetActive(false);
    // The sounds get one frame to notice that the active vehicle has changed.
    Frames(1);
    EXPECT_EQ(sounds.transform().position(), truck.transform().position()) << "back to the first";
    EXPECT_TRUE(engine.isPlaying());
    truck.SetActive(false);
    Frames(1);
    EXPECT_FALSE(engine.isPlaying());
    // No voice is left at all, which is stricter than a voice that is paused or turned down.
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(VehicleSoundsTest, NothingPlaysWhileTheGameStandsStill) {
    // Reversing makes the engine and the beeper sound together, so one pause can be checked on
    // both.
    Input::SetKey("S", true);
    Seconds(5);
    ASSERT_TRUE(beeper.isPlaying());
    world.SetTimeScale(0);
    Frames(2);
    EXPECT_TRUE(VoiceOf(engine)->paused);
    EXPECT_TRUE(VoiceOf(beeper)->paused);
    // Frames go on running at time scale 0, so an unchanged play position shows that the loop is
    // held. After the resume it must have moved on from this same point.
    const double at = engine.time();
    Seconds(1);
    EXPECT_EQ(engine.time(), at);
    world.SetTimeScale(1);
    Frames(2);
    EXPECT_FALSE(VoiceOf(engine)->paused);
    EXPECT_FALSE(VoiceOf(beeper)->paused);
    EXPECT_GT(engine.time(), at);
}

class FootstepsTest : public SoundsFixture {
protected:
    // The worker has to be declared before the canvas, which takes its input receiver. It starts 1
    // m up and drops, so the tests also cover a landing.
    FootstepsTest() : worker(Worker("Worker", {0, 1, 0})), canvas(Canvas(worker)), steps(world.CreateObject("Steps")) {
        AudioSource& s = steps.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.pauseWithGame = true;
        feet = &steps.AddComponent<Footsteps>();
        feet->walker = worker.transform().SelfRef();
        feet->source = steps.GetRef<AudioSource>();
        // With two clips, never repeating the last one means strict alternation.
        feet->clips = RefList<AudioClip>({AudioClip::Find("noise:0.1"), AudioClip::Find("tone:200:0.1")});
        Seconds(1.5);  // lands
    }
    /// Steps over `seconds` walking at `stick` of full speed.
    int StepsAt(float stick, double seconds) {
        canvas.SetJoystick({0, stick});
        Seconds(0.5);  // up to speed
        const int before = feet->steps();
        Seconds(seconds);
        canvas.ReleaseJoystick();
        Seconds(0.5);
        return feet->steps() - before;
    }
    GameObject& worker;
    TouchControlCanvas& canvas;
    GameObject& steps;
    Footsteps* feet = nullptr;
};

TEST_F(FootstepsTest, CadenceFollowsTheWalkingSpeed) {
    EXPECT_EQ(feet->steps(), 0) << "landing is not a step";
    struct Case {
        float stick;
        int steps;  // over 4 s: 4 s * 2 m/s * stick / 0.8 m
    };
    // At full stick 4 * 2 * 1.0 / 0.8 gives 10 steps, and at half stick 5. At 0.1 the tolerance
    // accepts either no step or a single one.
    for (const Case& c : {Case{1.0f, 10}, Case{0.5f, 5}, Case{0.1f, 0}}) {
        SCOPED_TRACE(c.stick);
        EXPECT_NEAR(StepsAt(c.stick, 4), c.steps, 1);
    }
    const int standing = feet->steps();
    Seconds(2);
    EXPECT_EQ(feet->steps(), standing) << "standing still";
}

TEST_F(FootstepsTest, EachStepPlaysAnotherClipThanTheLast) {
    std::vector<std::string> clips;
    canvas.SetJoystick({0, 1});
    // Runs one frame at a time, so the clip and pitch are read on the frame in which the counter
    // moved, before a later step can replace them.
    for (int i = 0; i < 240; ++i) {
        const int before = feet->steps();
        Frames(1);
        if (feet->steps() != before) {
            ASSERT_TRUE(steps.GetComponent<AudioSource>()->isPlaying());
            clips.push_back(steps.GetComponent<AudioSource>()->clip->name);
            EXPECT_NEAR(steps.GetComponent<AudioSource>()->pitch, 1.0f, feet->pitchSpread + 1e-6f);
        }
    }
    // Without enough steps the loop below would compare few pairs or none and pass without proving
    // anything.
    ASSERT_GE(clips.size(), 8u);
    for (size_t i = 1; i < clips.size(); ++i) EXPECT_NE(clips[i], clips[i - 1]) << i;
}

TEST_F(FootstepsTest, AJumpMadeByCodeOrAStandStillGameIsNoStep) {
    // A 30 m jump would be about 37 steps at 0.8 m each if it were taken for walking.
    worker.transform().SetPosition({30, 0, 0});
    Frames(2);
    EXPECT_EQ(feet->steps(), 0) << "a teleport";
    // The stick stays pushed through the rest of the test, so only the time scale decides whether
    // steps are made.
    canvas.SetJoystick({0, 1});
    world.SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(feet->steps(), 0) << "time scale 0";
    world.SetTimeScale(1);
    Seconds(2);
    EXPECT_GT(feet->steps(), 0);
}

}  // namespace
}  // namespace gw::test
