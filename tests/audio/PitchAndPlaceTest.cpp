// Pitch, sources held while the game stands still, fading with distance, sounds played
// when an object shows; the pitch effect on raw samples and on SDL's dummy device.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/PitchEffect.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/render/Camera.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

// Plays AudioSource components in a test world and reads back what they asked of the silent
// backend. A typical test sets up a source, plays it, runs some frames, then looks at the Voice
// behind it: pitch, volume, pan and the paused flag.
class SourceTest : public WorldFixture {
protected:
    SourceTest() {
        // With no backend set, Audio::Backend() still answers with one, and the tests expect it to
        // be the silent one. The reset must come before the cast, so that the pointer belongs to
        // the backend the sources will play on.
        Audio::SetBackend(nullptr);
        // A backend of another class would make this null; the tests use the pointer unchecked. It
        // is borrowed, not owned.
        backend = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
    }
    AudioSource& Source(const std::string& clipName, Vec3 at = {0, 0, 0}) {
        GameObject& o = world.CreateObject("Sound");
        o.transform().SetPosition(at);
        AudioSource& s = o.AddComponent<AudioSource>();
        // Playing is left to the test, which can then set pitch, volume or spatial before the
        // voice starts.
        s.playOnAwake = false;
        s.clip = AudioClip::Find(clipName);
        return s;
    }
    // Looks the voice up afresh at each call, so the answer is its present state. A source whose
    // voice is gone ends the test with an exception instead of a null dereference.
    const SilentAudioBackend::Voice& VoiceOf(const AudioSource& s) const {
        const auto* v = backend->Find(s.voice());
        if (!v) throw std::runtime_error("no voice");
        return *v;
    }
    SilentAudioBackend* backend = nullptr;
};

TEST_F(SourceTest, PitchSetsTheVoicesSpeedAndHowFastTheClipRunsOut) {
    AudioSource& fast = Source("tone:440:1");
    fast.pitch = 2;
    fast.Play();
    EXPECT_FLOAT_EQ(VoiceOf(fast).pitch, 2) << "from its first sample";
    // A quarter of a second at speed 2 uses up half a second of the clip: time() counts in the
    // clip's seconds, not in the world's.
    Seconds(0.25);
    EXPECT_NEAR(fast.time(), 0.5, 1e-6);
    fast.pitch = 0.5f;
    // Half a second at speed 0.5 adds 0.25 to the 0.5 already played, hence 0.75.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(VoiceOf(fast).pitch, 0.5f);
    EXPECT_NEAR(fast.time(), 0.75, 0.01);
    // The last 0.25 s of the 1 s clip takes 0.5 s at half speed, so 0.6 s is past the end.
    Seconds(0.6);
    EXPECT_FALSE(fast.isPlaying()) << "a one-shot ends when its clip has run out at its speeds";
    AudioSource& wild = Source("tone:440:10");
    wild.pitch = 50;
    wild.Play();
    EXPECT_FLOAT_EQ(VoiceOf(wild).pitch, 4) << "clamped to 0.25..4";
}

// A voice can be paused for two separate reasons, the game's standing still and the script's own
// Pause, and sounds only when neither holds. The test sets and clears them in overlapping order.
TEST_F(SourceTest, AWorldSoundIsHeldWhileTheGameStandsStillAndKeepsAScriptsPause) {
    AudioSource& world_ = Source("tone:440:10");
    world_.pauseWithGame = true;
    AudioSource& menu = Source("tone:330:10");
    world_.Play();
    menu.Play();
    Seconds(0.5);
    world.SetTimeScale(0);
    Seconds(0.5);
    EXPECT_TRUE(VoiceOf(world_).paused);
    EXPECT_TRUE(world_.isHeld());
    // The clip stays at the 0.5 s it had reached when the time scale went to 0; the tolerance is a
    // little over one 1/60 s frame.
    EXPECT_NEAR(world_.time(), 0.5, 0.02);
    EXPECT_FALSE(VoiceOf(menu).paused) << "sounds that are not the world's play on";
    // The menu sound has run through both half seconds, so its position does not depend on the
    // game's time scale.
    EXPECT_NEAR(menu.time(), 1.0, 0.02);

    AudioSource& late = Source("tone:220:10");
    late.pauseWithGame = true;
    late.Play();
    // No frame has run since Play, so the hold must be applied by Play itself and not by a later
    // update.
    EXPECT_TRUE(VoiceOf(late).paused) << "started while still: held from the start";

    world_.Pause();  // the script pauses it meanwhile
    world.SetTimeScale(1);
    // Frames run before the check because the hold is expected to be lifted once the world moves
    // again.
    Frames(2);
    EXPECT_TRUE(VoiceOf(world_).paused) << "the script's pause outlasts the game's";
    EXPECT_FALSE(VoiceOf(late).paused);
    // Takes effect on the voice at once: no frame runs before the next check.
    world_.UnPause();
    EXPECT_FALSE(VoiceOf(world_).paused);
}

TEST_F(SourceTest, ASpatialSourceFadesWithItsDistanceToTheCameraOnTop) {
    // The camera with the higher depth is the one that hears. The other stands 500 m off, so
    // choosing it would give volume 0 in each case.
    GameObject& eye = world.CreateObject("Camera");
    eye.AddComponent<Camera>().depth = 1;
    GameObject& low = world.CreateObject("LowCamera");
    low.transform().SetPosition({500, 0, 0});
    low.AddComponent<Camera>().depth = 0;
    struct Case {
        float distance, volume;
    };
    // minDistance 4, maxDistance 80: 4/d, eased to 0 at 80.
    const Case cases[] = {{0, 1}, {4, 1}, {8, 0.5f * 72 / 76}, {40, 0.1f * 40 / 76}, {80, 0}, {200, 0}};
    // Up to 4 m the volume is 1 and from 80 m it is 0. Between them 4/d is multiplied by (80 - d)
    // / (80 - 4): at 8 m that is 0.5 * 72 / 76, about 0.47, and at 40 m 0.1 * 40 / 76, about 0.05.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        AudioSource& s = Source("tone:440:10", {0, 0, c.distance});
        s.spatial = true;
        s.volume = 1;
        s.Play();
        Frames(1);
        EXPECT_NEAR(VoiceOf(s).volume, c.volume, 1e-4f);
        // The sources of earlier cases stay in the world; stopping each one leaves no old voice
        // playing beside the next.
        s.Stop();
    }
    AudioSource& moving = Source("tone:440:10", {0, 0, 8});
    moving.spatial = true;
    // The source's own volume multiplies the fading: 0.47 * 0.5 is about 0.24 at 8 m, just under
    // the 0.25 checked at the end.
    moving.volume = 0.5f;
    moving.Play();
    Frames(1);
    const float far = VoiceOf(moving).volume;
    // Now 2 m from the source, inside minDistance. The camera moves and the source does not, so
    // the volume has to be worked out again while the voice plays.
    eye.transform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_NEAR(VoiceOf(moving).volume, 0.5f, 1e-4f) << "the camera came near: full volume (its own 0.5)";
    EXPECT_LT(far, 0.25f);
}

TEST_F(SourceTest, ASpatialSourceLeansToTheSideOfTheCameraItIsOn) {
    GameObject& eye = world.CreateObject("Camera");
    eye.AddComponent<Camera>();
    struct Case {
        Vec3 at;
        float pan;
    };
    // The camera looks along +z with +x on its right; spread 0.7, minDistance 4.
    const Case cases[] = {{{10, 0, 0}, 0.7f}, {{-10, 0, 0}, -0.7f}, {{0, 0, 10}, 0}, {{2, 0, 0}, 0.35f}, {{0, 0, 0}, 0}};
    // The expected pan is 0.7 times the sideways offset over the distance, with the distance taken
    // as at least 4. At x = 10 that is 0.7 * 10 / 10; at x = 2 it is 0.7 * 2 / 4 = 0.35, so a
    // source passing close by glides across instead of jumping sides. At the camera itself the
    // result is 0, with no division by zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.z);
        AudioSource& s = Source("tone:440:10", c.at);
        s.spatial = true;
        s.Play();
        Frames(1);
        EXPECT_NEAR(VoiceOf(s).pan, c.pan, 0.011f);
        s.Stop();
    }
    AudioSource& plain = Source("tone:440:10", {10, 0, 0});
    plain.Play();
    Frames(1);
    EXPECT_EQ(VoiceOf(plain).pan, 0) << "not spatial: both speakers alike";
    // Half a turn about the y axis points the camera along -z and its right side along -x, so the
    // same place at x = 10 changes sides.
    eye.transform().SetRotation(EulerToQuat({0, 180, 0}));  // turned round
    AudioSource& behind = Source("tone:440:10", {10, 0, 0});
    behind.spatial = true;
    behind.Play();
    Frames(1);
    EXPECT_NEAR(VoiceOf(behind).pan, -0.7f, 0.011f) << "now on its left";
}

TEST_F(SourceTest, WithoutACameraTheListenerIsTheEarsAndWithoutEitherNothingFades) {
    // The world has no camera here, and 40 m would fade the source to about 0.05 if there were
    // anywhere to measure from.
    AudioSource& s = Source("tone:440:10", {0, 0, 40});
    s.spatial = true;
    s.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s).volume, 1) << "nowhere to hear it from";
    GameObject& ears = world.CreateObject("Ears");
    // Two metres from the source is inside minDistance, so the ears give full volume.
    ears.transform().SetPosition({0, 0, 38});
    ears.AddComponent<AudioListener>();
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s).volume, 1) << "2 m from the ears";
    ears.SetActive(false);
    // Moved while inactive to where they would silence the source, so the volume of 1 shows that
    // they are passed over.
    ears.transform().SetPosition({0, 0, -40});
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s).volume, 1) << "disabled ears do not count";
    // Once active they count again, and 80 m is exactly maxDistance, where the volume reaches 0.
    ears.SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s).volume, 0) << "80 m off";
}

// The sound belongs to the change from hidden to shown, not to the state of being shown. One
// watched object goes through that change twice; the other is visible from the first frame and
// must stay silent.
TEST_F(SourceTest, SoundOnShowPlaysEachTimeTheObjectShowsAndFromWhereItIs) {
    GameObject& load = world.CreateObject("Load");
    load.transform().SetPosition({5, 0, 7});
    GameObject& shown = world.CreateObject("AlreadyShown");
    AudioSource& dump = Source("tone:100:0.5");
    auto& onShow = dump.gameObject().AddComponent<SoundOnShow>();
    onShow.watched = load.SelfRef();
    onShow.source = dump.gameObject().GetRef<AudioSource>();
    AudioSource& other = Source("tone:100:0.5");
    auto& quiet = other.gameObject().AddComponent<SoundOnShow>();
    quiet.watched = shown.SelfRef();
    quiet.source = other.gameObject().GetRef<AudioSource>();
    // Hidden before the first frame, so that showing it later is a real change.
    load.SetActive(false);
    Frames(2);
    EXPECT_FALSE(dump.isPlaying());
    EXPECT_FALSE(other.isPlaying()) << "showing from the start is no arrival";
    load.SetActive(true);
    Frames(1);
    EXPECT_TRUE(dump.isPlaying());
    // With no `at` given, the source is moved to the watched object, which stands at (5, 0, 7).
    EXPECT_EQ(dump.transform().position(), Vec3(5, 0, 7));
    // Twice the clip's 0.5 s, with the object still showing: the sound must not start over.
    Seconds(1);
    EXPECT_FALSE(dump.isPlaying()) << "once per showing";
    // A frame runs while the object is hidden, and only then is it shown again.
    load.SetActive(false);
    Frames(1);
    load.SetActive(true);
    Frames(1);
    EXPECT_TRUE(dump.isPlaying()) << "and again";
    // Both starts are those of the first source; the second one adds none.
    EXPECT_EQ(backend->startCount(), 2);
}

// With whileShown set, the sound lasts as long as the watched object is active, and `at` names
// another object as its place: here the view decides when and the machine decides where.
TEST_F(SourceTest, SoundWhileShownLoopsFromTheMachineUntilTheObjectGoes) {
    GameObject& view = world.CreateObject("CutSceneView");
    view.SetActive(false);
    GameObject& machine = world.CreateObject("Loader");
    AudioSource& work = Source("tone:80:0.5");
    auto& onShow = work.gameObject().AddComponent<SoundOnShow>();
    onShow.watched = view.SelfRef();
    onShow.source = work.gameObject().GetRef<AudioSource>();
    onShow.at = machine.transform().SelfRef();
    onShow.whileShown = true;
    Frames(1);
    view.SetActive(true);
    Seconds(2);
    EXPECT_TRUE(work.isPlaying()) << "well past its length: it loops";
    machine.transform().SetPosition({3, 0, 9});
    Frames(1);
    EXPECT_EQ(work.transform().position(), Vec3(3, 0, 9)) << "it follows the machine";
    view.SetActive(false);
    Frames(1);
    EXPECT_FALSE(work.isPlaying());
    // The voice itself is gone from the backend, not merely paused or silent.
    EXPECT_TRUE(backend->voices().empty());
}

// 16-bit stereo frames of a sine at `cycles` per `frames` frames.
std::vector<int16_t> Sine(uint32_t frames, double cycles) {
    // Two samples per frame, left then right, both given the same value.
    std::vector<int16_t> s(frames * 2);
    // A whole number of cycles makes the last frame lead into the first, so the clip loops without
    // a step.
    for (uint32_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = int16_t(std::lround(12000 * std::sin(2 * M_PI * cycles * i / frames)));
    return s;
}

// Counts cycles on the left channel: one for each step from a negative sample to one at or above
// zero. A sine that starts at 0 has no sample before its first rise, so 40 cycles give 39.
int UpwardCrossings(const std::vector<int16_t>& s) {
    int n = 0;
    for (size_t i = 2; i < s.size(); i += 2) n += s[i - 2] < 0 && s[i] >= 0;
    return n;
}

TEST(PitchEffectTest, ResamplesLoopsAndEndsAOneShotInSilence) {
    const std::vector<int16_t> clip = Sine(4000, 40);  // 40 cycles, seamless as a loop
    struct Case {
        float pitch, then;  // for the first half of the 4000 frames out, and the second
        bool loop;
        int crossings;
        bool over;
    };
    const Case cases[] = {
        {2, 2, true, 80, false},     {0.5f, 0.5f, true, 20, false},   {1.5f, 1.5f, false, 40, true},
        {0.5f, 0.5f, false, 20, false},
        {2, 1, true, 60, false},  // back at 1 it goes on resampling from where it is, no jump
    };
    // At pitch 2, 4000 frames out use 8000 frames of clip: two rounds, 80 cycles. At 1.5 the
    // one-shot runs out after about 2667 frames, having played its 40 cycles. With 2 and then 1 it
    // uses 4000 + 2000 frames, 60 cycles.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pitch << (c.loop ? " loop" : " one-shot"));
        PitchVoice v;
        v.clip = clip.data();
        v.frames = 4000;
        v.loop = c.loop;
        v.pitch = c.pitch;
        // A constant positive filler adds no crossings, so output that Process failed to write
        // lowers the count.
        std::vector<int16_t> out(4000 * 2, 777);
        for (int piece = 0; piece < 4; ++piece) {  // as the mixer hands it over
            if (piece == 2) v.pitch = c.then;
            // The length is in bytes: 1000 stereo frames of 16 bits are 4000. The voice must carry
            // its place in the clip from one call to the next.
            v.Process(out.data() + piece * 2000, 1000 * 2 * int(sizeof(int16_t)));
        }
        // One less is allowed because the rise at the very first sample is not counted.
        EXPECT_NEAR(UpwardCrossings(out), c.crossings, 1);
        EXPECT_EQ(v.over.load(), c.over);
        if (c.over) {
            EXPECT_EQ(out[2 * 3990], 0) << "silence past the end";
            EXPECT_EQ(out[2 * 3990 + 1], 0);
        }
        for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << "both sides alike";
    }
}

TEST(PitchEffectTest, AnUnpitchedVoiceLeavesTheChannelsSamplesAlone) {
    const std::vector<int16_t> clip = Sine(1000, 10);
    PitchVoice v;
    v.clip = clip.data();
    v.frames = 1000;
    // The 555 stands for what the mixer has already put in the stream.
    std::vector<int16_t> stream(600 * 2, 555);
    v.Process(stream.data(), int(stream.size() * 2));
    EXPECT_EQ(stream, std::vector<int16_t>(600 * 2, 555)) << "untouched";
    // The voice keeps count even when it changes nothing: 600 of the clip's 1000 frames went by in
    // the first call, so frames 0 to 399 of this one still belong to the clip and silence begins
    // at frame 400.
    v.Process(stream.data(), int(stream.size() * 2));
    EXPECT_EQ(stream[2 * 399], 555) << "the clip's last frames pass";
    EXPECT_EQ(stream[2 * 400], 0) << "past its end a one-shot is silent";
    EXPECT_TRUE(v.over.load());
}

// The mixer on SDL's dummy driver, which pulls the channels through their effects in
// real time: a slowed one-shot outlasts its recorded length and then falls silent.
TEST(MixerPitchTest, ASlowedOneShotPlaysToItsEndAndThenStops) {
    // Must be set before Open, since SDL reads the driver's name when it starts audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    MixerAudioBackend mixer;
    if (!mixer.Open()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
    const VoiceId slow = mixer.Start(*AudioClip::Find("tone:440:0.1"), false, 1.0f);
    mixer.SetPitch(slow, 0.5f);
    const VoiceId loop = mixer.Start(*AudioClip::Find("noise:0.1"), true, 1.0f);
    mixer.SetPitch(loop, 3.0f);
    ASSERT_NE(slow, 0u);
    // Between the 0.1 s of the clip at its own speed and the 0.2 s at half speed, so a voice cut
    // off at the recorded length would be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    mixer.Poll();
    EXPECT_TRUE(mixer.IsSounding(slow)) << "0.1 s at half speed lasts 0.2 s";
    bool ended = false;
    // Ends as soon as the voice does, so the long limit costs time only when the test fails.
    for (int i = 0; i < 300 && !ended; ++i) {  // up to 3 s for a loaded machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.Poll();
        ended = !mixer.IsSounding(slow);
    }
    EXPECT_TRUE(ended) << "and then ends";
    EXPECT_TRUE(mixer.IsSounding(loop)) << "a loop goes round at any pitch";
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsSounding(loop));
    Log::SetEcho(true);
}

// The whole path, heard: SDL's disk driver writes what the mixer puts out to a file, in
// real time. A 400 Hz tone looped at pitch 1.5 and panned right must come out at 600 Hz
// on the right and not on the left.
TEST(MixerPitchTest, ThePitchedPannedToneIsWhatTheDevicePlays) {
    const std::string file = ::testing::TempDir() + "gw-mixer-out.raw";
    // A file left by an earlier run must not be taken for this run's output.
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Log::SetEcho(false);
    {
        // The inner block destroys the mixer before the file is opened for reading below.
        MixerAudioBackend mixer;
        if (!mixer.Open()) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            GTEST_SKIP() << "SDL's disk audio driver could not be opened";
        }
        const VoiceId tone = mixer.Start(*AudioClip::Find("tone:400:1"), true, 1.0f);
        mixer.SetPitch(tone, 1.5f);
        mixer.SetPan(tone, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(true);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> out(44100 * 2);
    // The buffer has room for one second of stereo at 44100 Hz; it is cut to the number of samples
    // really read.
    out.resize(std::fread(out.data(), sizeof(int16_t), out.size(), f));
    std::fclose(f);
    // This also keeps the step back of 2 * 4410 samples below inside the buffer.
    ASSERT_GT(out.size(), 2u * 8820) << "at least 0.2 s written";
    // The last 0.1 s, well after the pitch was set: left and right side apart.
    std::vector<int16_t> right, left;
    // Starts on a left sample, as the file holds whole stereo pairs. Each value is pushed twice
    // because UpwardCrossings expects interleaved stereo and looks at every second sample.
    for (auto it = out.end() - 2 * 4410; it != out.end(); it += 2) {
        left.push_back(*it);
        left.push_back(*it);
        right.push_back(*(it + 1));
        right.push_back(*(it + 1));
    }
    // 400 Hz * 1.5 = 600 Hz, which is 60 rises in 4410 frames.
    EXPECT_NEAR(UpwardCrossings(right), 60, 2) << "600 Hz over 0.1 s";
    int loudestLeft = 0;
    // Widened to int first, so that the absolute value of -32768 still fits.
    for (int16_t v : left) loudestLeft = std::max(loudestLeft, std::abs(int(v)));
    EXPECT_LT(loudestLeft, 200) << "panned hard right";
    std::remove(file.c_str());
}

}  // namespace
}  // namespace gw::test
