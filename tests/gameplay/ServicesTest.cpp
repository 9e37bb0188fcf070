// The in-level services on-screen buttons call: driving controls, horn, settings panel
// and the 20-degree turn.
#include "platform/packages/vehicle/VehicleControls.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

class SchemeTest : public GamePlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SchemeTest, SavesAppliesAndHighlightsTheScheme) {
    const int scheme = GetParam();
    Play(3);
    GamePlay& g = Controller();
    ASSERT_TRUE(TypeRegistry::Instance().Call(g.gameObject(), &g, "ConrollsSelection", FieldValue(scheme)));
    EXPECT_EQ(PlayerPrefs::GetInt("Controlls", -1), scheme);
    EXPECT_EQ(static_cast<int>(VehicleControls::mode()), scheme);
    for (int i = 0; i < g.selectedImage.Length(); ++i) EXPECT_EQ(g.selectedImage[i]->activeSelf(), i == scheme) << i;  // inside the closed settings panel
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest, ::testing::Values(0, 1, 2));

// Only the three schemes may reach the save, which the main menu reads back as one.
TEST_F(GamePlayFixture, UnknownSchemeIsRefusedAndNothingSaved) {
    Play(3);
    Controller().ConrollsSelection(1);
    Controller().ConrollsSelection(3);
    EXPECT_EQ(PlayerPrefs::GetInt("Controlls", -1), 1);
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::TouchButtons);
    EXPECT_TRUE(Controller().selectedImage[1]->activeSelf());
    EXPECT_TRUE(Log::ContainsError("no driving-control scheme 3"));
}

// The gameplay scene leaves the scheme and the highlights as it found them until asked.
TEST_F(GamePlayFixture, StartDoesNotApplyTheSavedScheme) {
    PlayerPrefs::SetInt("Controlls", 2);
    VehicleControls::SetMode(MobileControlMode::TouchButtons);
    Play(3);
    EXPECT_EQ(VehicleControls::mode(), MobileControlMode::TouchButtons);
    EXPECT_TRUE(Controller().selectedImage[0]->activeSelf());
    EXPECT_FALSE(Controller().selectedImage[2]->activeSelf());
}

TEST_F(GamePlayFixture, HornPlaysOneOfItsSoundsAndNothingWithoutAny) {
    Play(3);
    GamePlay& g = Controller();
    g.TruckHorns();
    ASSERT_TRUE(g.audioSource->isPlaying());
    const AudioClip* played = g.audioSource->clip.TryGet();
    EXPECT_TRUE(std::any_of(g.hornSounds.begin(), g.hornSounds.end(),
                            [&](const Ref<AudioClip>& c) { return c.TryGet() == played; }));

    g.audioSource->Stop();
    g.hornSounds.Clear();
    g.TruckHorns();
    EXPECT_FALSE(g.audioSource->isPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

// The level and its countdown go on behind the settings panel.
TEST_F(GamePlayFixture, SettingsPanelOpensAfterTheBannerBreak) {
    Play(3);
    GamePlay& g = Controller();
    g.SettingPanel();
    EXPECT_TRUE(Active(g.Adloading));
    At(2 - 1.0 / 60);
    EXPECT_FALSE(Active(g.settingPanel));
    At(2 + 1.0 / 60);
    EXPECT_TRUE(Active(g.settingPanel));
    EXPECT_FALSE(Active(g.Adloading));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_LT(g.TimeLeft(), GamePlay::kLevelSeconds - 1.9f);
    g.SettingPanelOff();
    EXPECT_FALSE(Active(g.settingPanel));
}

TEST_F(GamePlayFixture, SetRotaionReplacesTheTurnInsteadOfAdding) {
    Play(3);
    GameObject& target = world.CreateObject("Barrier");
    target.transform().SetLocalEulerAngles({10, 50, 5});
    GamePlay& g = Controller();
    for (int press = 0; press < 2; ++press)  // as the scene's binding passes its object
        ASSERT_TRUE(TypeRegistry::Instance().Call(g.gameObject(), &g, "SetRotaion", FieldValue(target.shared_from_this())));
    const Vec3 turned = QuatToEuler(target.transform().localRotation());
    EXPECT_NEAR(turned.x, 0, 1e-3);
    EXPECT_NEAR(turned.y, 20, 1e-3);
    EXPECT_NEAR(turned.z, 0, 1e-3);
}

}  // namespace
}  // namespace groundworks::test
