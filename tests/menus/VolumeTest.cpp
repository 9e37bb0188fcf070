// The volume slider of the main menu's settings, the stored volume and its first run,
// and the background music that survives every visit to the menu.
#include "Scenes/scripts/PlayerData.h"
#include "Scenes/scripts/VolumeController.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

constexpr const char* kSlider = "Canvas/Settings/Volume";
constexpr float kAbsent = -1.0f;

struct VolumeCase {
    const char* name;
    float soundsss;  // stored first-run marker, kAbsent for none
    float music;     // stored volume, kAbsent for none
    float slider;    // what the slider shows once the menu started
    float stored;    // "Music" afterwards, kAbsent for none
    float listener;  // the volume over every sound
};

class VolumeTest : public MenusFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, MenuStartRestoresTheVolume) {
    const VolumeCase& c = GetParam();
    if (c.soundsss != kAbsent) PlayerPrefs::SetFloat(SavedKeys::Soundsss, c.soundsss);
    if (c.music != kAbsent) PlayerPrefs::SetFloat(SavedKeys::Music, c.music);
    StartIn("MainMenu");
    Frames(1);
    EXPECT_FLOAT_EQ(Get<Slider>(kSlider).value(), c.slider);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SavedKeys::Soundsss), 2.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SavedKeys::Music, kAbsent), c.stored);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
    EXPECT_FLOAT_EQ(MusicSource().volume, c.slider);
    EXPECT_TRUE(MusicSource().isPlaying());
}

// The scene's slider starts at 0, so the first-run full volume reaches the store.
INSTANTIATE_TEST_SUITE_P(Store, VolumeTest,
                         ::testing::Values(VolumeCase{"FirstRun", kAbsent, kAbsent, 1, 1, 1},
                                           VolumeCase{"MarkerNotTwo", 1, 0.3f, 1, 1, 1},
                                           VolumeCase{"StoredVolume", 2, 0.3f, 0.3f, 0.3f, 0.3f},
                                           // The slider did not move, so the volume over every sound stays.
                                           VolumeCase{"StoredSilence", 2, 0, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeTest, SliderAtZeroSilencesEverySound) {
    StartIn("MainMenu");
    GameSeconds(6.1);
    Click("Canvas/Menu/SettingsButton");
    Slide(kSlider, 0.5f);
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    Slide(kSlider, 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SavedKeys::Music, kAbsent), 0.0f);
}

TEST_F(VolumeTest, SecondVisitToTheMenuDrivesTheSurvivingMusic) {
    StartIn("MainMenu");
    AudioSource& music = MusicSource();
    GameSeconds(6.1);
    Click("Canvas/Menu/ProfileButton");
    GameSeconds(2.1);
    Click("Canvas/Profile/BackButton");  // the main menu again
    GameSeconds(6.1);
    StartUp();  // and a second copy of the start-up objects, as a second Starter makes
    Open("MainMenu");
    GameSeconds(6.1);
    EXPECT_EQ(&MusicSource(), &music);
    EXPECT_EQ(CountNamed("BackgroundMusic"), 1);
    Click("Canvas/Menu/SettingsButton");
    Slide(kSlider, 0.25f);
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace groundworks::test
