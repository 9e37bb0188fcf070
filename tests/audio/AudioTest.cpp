/*
 * Checks playback at three levels: audio sources in a hand-ticked world, clips made from their
 * names, and the mixer backend on SDL's dummy driver. The source tests run on a silent backend
 * that makes no sound but lists its voices, so a source's own state can be compared with the voice
 * it holds by id. Backend and listener volume are shared by the whole process, which is why the
 * fixture installs a new backend for each test. The mixer tests build their own backend and skip
 * if the device cannot be opened.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class AudioTest : public WorldFixture {
protected:
    AudioTest() {
        Audio::SetBackend(nullptr);  // a fresh silent backend
        // Taken after the reset above, since the pointer must be to the backend now installed; it
        // would not follow a later SetBackend.
        backend = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
    }
    // Flag and clip are set after the component is added, so even a playOnAwake source stays
    // silent until it is played or enabled again.
    AudioSource& Source(const std::string& clipName, bool playOnAwake = false) {
        GameObject& o = world.CreateObject("Music");
        AudioSource& s = o.AddComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        s.clip = AudioClip::Find(clipName);
        return s;
    }
    // Null once the backend has dropped the voice, so only look through it while the source is
    // playing or paused.
    const SilentAudioBackend::Voice* VoiceOf(const AudioSource& s) const { return backend->Find(s.voice()); }
    SilentAudioBackend* backend = nullptr;
};

TEST_F(AudioTest, PlayPauseUnPauseStopKeepStateAndTheBackendInStep) {
    AudioSource& s = Source("tone:440:2");
    s.Play();
    Seconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    ASSERT_NE(VoiceOf(s), nullptr);
    EXPECT_EQ(VoiceOf(s)->clip, "tone:440:2");

    // Pausing keeps the voice in the backend, marked as paused; stopping, further down, removes
    // it.
    s.Pause();
    Seconds(0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-6) << "a paused source holds its place";
    EXPECT_TRUE(VoiceOf(s)->paused);

    s.UnPause();
    Seconds(0.25);
    EXPECT_TRUE(s.isPlaying());
    // 0.5 s before the pause plus 0.25 s after it; the half second spent paused does not count.
    EXPECT_NEAR(s.time(), 0.75, 1e-6);

    s.Play();
    EXPECT_EQ(s.time(), 0.0) << "Play starts over";
    EXPECT_EQ(backend->voices().size(), 1u) << "the old voice is gone";

    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, OneShotEndsAfterItsLengthAndALoopGoesRound) {
    AudioSource& once = Source("noise:0.5");
    AudioSource& looped = Source("tone:220:0.5");
    looped.loop = true;
    once.Play();
    looped.Play();
    world.SetTimeScale(0);  // sound runs on real time
    Seconds(0.75);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(backend->Find(once.voice()), nullptr);
    EXPECT_TRUE(looped.isPlaying());
    // 0.75 s into a 0.5 s loop is one full round and 0.25 s of the next.
    EXPECT_NEAR(looped.time(), 0.25, 1e-6);
    EXPECT_TRUE(VoiceOf(looped)->loop);
}

TEST_F(AudioTest, ListenerVolumeIsClampedReachesTheBackendAndResets) {
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(backend->masterVolume(), 0.3f);
    AudioListener::SetVolume(4);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    // The same volume reached by name. Its setter clamps as SetVolume does, so -2 becomes 0.
    const ProcessValue* value = FindProcessValue("AudioListener.volume");
    ASSERT_NE(value, nullptr);
    value->set(FieldValue(-2.0));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_DOUBLE_EQ(value->get().Number(), 0);
    // The reset must reach the backend as well as the stored value, or the two would disagree
    // afterwards.
    ResetProcessState();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FLOAT_EQ(backend->masterVolume(), 1);
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioSource& s = Source("tone:440:10", true);
    EXPECT_FALSE(s.isPlaying()) << "the clip was set after the source woke";
    // Going off and on enables the source a second time, now with its clip set, and that is what
    // starts it.
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(backend->voices().empty());
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source does not play";
}

TEST_F(AudioTest, VolumeChangesReachTheVoiceAndAnotherClipStopsTheSound) {
    AudioSource& s = Source("tone:440:10");
    s.Play();
    // A plain field write: the voice picks up the new volume when the next frame runs, hence the
    // Frames(1) before each check.
    s.volume = 0.4f;
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s)->volume, 0.4f);
    s.volume = 7;
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s)->volume, 1.0f) << "clamped";
    // A new clip does not take over the running voice. The sound stops, and it takes another Play
    // to hear the new clip.
    s.clip = AudioClip::Find("tone:880");
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_EQ(VoiceOf(s)->clip, "tone:880");
}

TEST_F(AudioTest, DumpReadsClipNameAndPlayingButASceneCannotSetThem) {
    AudioSource& s = Source("tone:440:10");
    s.Play();
    const TypeInfo* type = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FindField("clip")->get(s).As<std::string>(), "tone:440:10");
    EXPECT_TRUE(type->FindField("isPlaying")->get(s).As<bool>());
    // The field is there to be read: writing false through it must not stop the sound.
    type->FindField("isPlaying")->set(s, FieldValue(false));
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioClipTest, NamesMakeClipsOfTheirLength) {
    struct Case {
        const char* name;
        bool made;
        double seconds;
    };
    // The second number of a tone is its length in seconds, 1 if left out; noise has no such
    // default. Refused are a zero first number, a negative or very long length, a third number of
    // 2 where 0.9 passes, and names of no known kind.
    const Case cases[] = {
        {"tone:440:1.0", true, 1.0}, {"tone:440", true, 1.0},    {"tone:80:0.25:0.9", true, 0.25},
        {"noise:0.3", true, 0.3},    {"silence:2", true, 2.0},   {"tone:0:1", false, 0},
        {"tone:440:-1", false, 0},   {"tone:440:1:2", false, 0}, {"noise", false, 0},
        {"tone:abc", false, 0},      {"horn.wav", false, 0},     {"tone:440:9999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Find(c.name);
        ASSERT_EQ(clip != nullptr, c.made);
        if (!clip) continue;
        EXPECT_DOUBLE_EQ(clip->length(), c.seconds);
        // Render takes samples per second: 0.25 s at 1000 gives 250 samples.
        EXPECT_EQ(clip->Render(1000).size(), static_cast<size_t>(c.seconds * 1000));
    }
    // Compares pointers: asking twice for a name yields one clip object, not two equal ones.
    EXPECT_EQ(AudioClip::Find("tone:440"), AudioClip::Find("tone:440")) << "shared by name";
}

// The mixer on SDL's dummy driver: no sound card needed, but the real SDL2_mixer path.
TEST(MixerAudioBackendTest, PlaysAndStopsVoicesOnTheDummyDevice) {
    // Has to be set before the device is opened, as SDL reads the variable when it starts its
    // audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    MixerAudioBackend mixer;
    if (!mixer.Open()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
    auto clip = AudioClip::Find("tone:440:5");
    const VoiceId a = mixer.Start(*clip, false, 0.5f);
    const VoiceId b = mixer.Start(*AudioClip::Find("noise:5"), true, 1.0f);
    // An id of 0 would mean that no voice was started.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(mixer.IsSounding(a));
    mixer.Stop(a);
    EXPECT_FALSE(mixer.IsSounding(a));
    EXPECT_TRUE(mixer.IsSounding(b)) << "stopping one voice leaves the other";
    mixer.Stop(a);  // twice: ignored
    Log::SetEcho(true);
}

// The device opened on its own thread: voices started meanwhile carry on once it is
// open, whichever comes first; what was stopped or is over by then does not sound.
TEST(MixerAudioBackendTest, VoicesStartedWhileTheDeviceOpensCarryOnOnceItIsOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    MixerAudioBackend mixer;
    // From here on the device may open at any moment, so each expectation below must hold whether
    // a call came before or after that.
    mixer.OpenInBackground();
    mixer.SetMasterVolume(0.5f);
    const VoiceId loop = mixer.Start(*AudioClip::Find("noise:5"), true, 1.0f);
    const VoiceId paused = mixer.Start(*AudioClip::Find("tone:440:5"), false, 1.0f);
    mixer.Pause(paused);
    const VoiceId stopped = mixer.Start(*AudioClip::Find("tone:660:5"), false, 1.0f);
    mixer.Stop(stopped);
    // 0.01 s long, so the 50 ms sleep outlasts it whether it was really played or only waiting for
    // the device.
    const VoiceId brief = mixer.Start(*AudioClip::Find("tone:880:0.01"), false, 1.0f);
    ASSERT_TRUE(loop && paused && stopped && brief) << "voices have ids before the device opens";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the brief one is over
    // At most 500 waits of 10 ms, about 5 s, so a device that never opens leads to the skip below
    // and not to a hang.
    for (int i = 0; i < 500 && mixer.isOpening(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.Poll();
    }
    if (!mixer.isOpen()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
    // If the device was open before the loop began, the loop never polled, so poll once before
    // reading the voices.
    mixer.Poll();
    EXPECT_TRUE(mixer.IsSounding(loop));
    EXPECT_TRUE(mixer.IsSounding(paused)) << "kept on its channel, paused";
    EXPECT_FALSE(mixer.IsSounding(stopped));
    EXPECT_FALSE(mixer.IsSounding(brief));
    mixer.Resume(paused);
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsSounding(loop));
    EXPECT_TRUE(mixer.IsSounding(paused));
    Log::SetEcho(true);
}

}  // namespace
}  // namespace gw::test
