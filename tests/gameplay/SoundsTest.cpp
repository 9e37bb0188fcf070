// The gameplay scene's own sounds as a player hears them, on the silent backend: the
// truck's engine and the site from the start, the worker's steps on foot, the gravel at
// the drop-off, and silence from the world while the game stands still.
#include "platform/audio/SilentAudioBackend.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

class SoundsTest : public GamePlayFixture {
protected:
    SoundsTest() { Audio::SetBackend(nullptr); }
    const SilentAudioBackend& Backend() const { return dynamic_cast<SilentAudioBackend&>(Audio::Backend()); }
    AudioSource& Source(const std::string& path) const { return Get<AudioSource>(path); }
    bool Sounding(const std::string& path) const {
        const AudioSource& s = Source(path);
        const auto* v = Backend().Find(s.voice());
        return s.isPlaying() && v && !v->paused;
    }
};

TEST_F(SoundsTest, TheTruckIdlesAndTheSiteHumsUntilTheGameStandsStill) {
    Play(0);
    At(20);  // the opening is over, the truck is the player's
    EXPECT_TRUE(Sounding("TruckSounds/Engine"));
    EXPECT_EQ(Source("TruckSounds/Engine").clip->name, "engine-loop.wav");
    EXPECT_TRUE(Sounding("SiteAmbience"));
    EXPECT_FALSE(Sounding("TruckSounds/ReverseBeeper"));
    EXPECT_EQ(Find("TruckSounds").transform().position(), Vehicle().transform().position());
    EXPECT_NEAR(Source("TruckSounds/Engine").effectiveVolume(), Vehicle().GetComponent<VehicleController>()->EngineLoudness(),
                0.01f)
        << "not faded at the chase camera";

    GamePlay& g = Controller();
    StartOn(g.gameObject(), g.fail());
    At(20 + 2 + 4 + AdHoldSeconds() + 1);  // the ad break, then time scale 0 behind the failure panel
    ASSERT_EQ(world.timeScale(), 0);
    EXPECT_FALSE(Sounding("TruckSounds/Engine"));
    EXPECT_FALSE(Sounding("SiteAmbience"));
    EXPECT_TRUE(Source("SiteAmbience").isHeld());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SoundsTest, TheRepairWorkerStepsWhileWalking) {
    Play(7);
    At(16);  // on foot
    AudioSource& steps = Source("RepairWorkerSteps");
    const int before = Backend().startCount();
    Input::SetKey("W", true);
    At(19);
    Input::SetKey("W", false);
    const int played = Backend().startCount() - before;
    EXPECT_GE(played, 5) << "about 2.5 steps a second";
    EXPECT_LE(played, 10);
    EXPECT_EQ(steps.clip->name.rfind("footstep-", 0), 0u);
    EXPECT_EQ(steps.transform().position(), Controller().spannerworker->transform().position());
}

TEST_F(SoundsTest, TheLoadTippedAtTheDropOffSoundsOnce) {
    Play(0);
    At(20);
    GamePlay& g = Controller();
    const int before = Backend().startCount();
    StartOn(Vehicle(), g.DropSceneFucntion());
    At(24);
    EXPECT_TRUE(Active(g.props));
    EXPECT_EQ(Source("DropOffDump").clip->name, "gravel-dump.wav");
    EXPECT_TRUE(Source("DropOffDump").isPlaying());
    EXPECT_EQ(Backend().startCount() - before, 1);
}

TEST_F(SoundsTest, TheLoadingMachineWorksAudiblyOnlyWhileItLoads) {
    Play(2);  // the player's third level: the first loading machine fills the truck
    At(20);
    GamePlay& g = Controller();
    EXPECT_FALSE(Sounding("LoadingMachine1Sound"));
    StartOn(Vehicle(), g.PickSceneFucntion2());
    At(24.5);  // the machine's view is up
    ASSERT_TRUE(Active(g.LifterCamera));
    EXPECT_TRUE(Sounding("LoadingMachine1Sound"));
    EXPECT_EQ(Find("LoadingMachine1Sound").transform().position(), g.Km->transform().position());
    At(24 + g.wait[2] + 1);
    ASSERT_FALSE(Active(g.LifterCamera));
    EXPECT_FALSE(Sounding("LoadingMachine1Sound"));
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace groundworks::test
