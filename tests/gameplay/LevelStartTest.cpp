// What the player finds when a level opens: the right level, its vehicle on its start
// mark, and each level's camera, controls and opening arranged as its set-up says.
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

// Notes where its object was when it was switched on.
class EnablePose : public Component {
    GW_TYPE(EnablePose)
public:
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    int enables = 0;
    void OnEnable() override {
        position = transform().position();
        rotation = transform().rotation();
        ++enables;
    }
};

struct LevelStart {
    int level;
    bool ui;             // the driving screen
    bool manUi;          // the character's controls
    bool manCamera;      // the character's camera rig
    bool drivingCamera;  // MainCamera's camera
    int input;           // assignInputs element the touch canvas drives; -1: left as the scene has it
    int follow;          // cameraPosition element the inspector camera follows; -1: left as it is
    bool worker;         // Level2Worker
};

void PrintTo(const LevelStart& s, std::ostream* out) { *out << "level " << s.level; }

class LevelStartTest : public GamePlayFixture, public ::testing::WithParamInterface<LevelStart> {};

// Right after the controller starts: the level's own steps, then its opening's first step.
TEST_P(LevelStartTest, ArrangesTheLevelForItsOpening) {
    const LevelStart s = GetParam();
    Open(s.level);
    GamePlay& g = Controller();
    std::vector<EnablePose*> poses;
    for (Ref<GameObject>& truck : g.Players) poses.push_back(&truck->AddComponent<EnablePose>());
    Frames(1);

    EXPECT_EQ(g.selectedLevel, s.level);
    EXPECT_EQ(Active(g.UI), s.ui);
    EXPECT_EQ(Active(g.ManUi), s.manUi);
    EXPECT_EQ(Active(g.ManCamera), s.manCamera);
    EXPECT_EQ(DrivingCameraOn(), s.drivingCamera);
    EXPECT_EQ(Active(g.Level2Worker), s.worker);
    if (s.input >= 0) EXPECT_EQ(g.characterCanvas->InputReceiver(), g.assignInputs[s.input]);
    else EXPECT_FALSE(g.characterCanvas->InputReceiver());
    if (s.follow >= 0) EXPECT_EQ(g.inspectorCamera->Follow, g.cameraPosition[s.follow]);
    else EXPECT_FALSE(g.inspectorCamera->Follow);

    // Every opening shows the level's objective at once.
    EXPECT_TRUE(Active(g.objectivePanel[s.level]));
    EXPECT_TRUE(Active(g.TypingManager));

    // Only the played level and its vehicle are on; the vehicle was placed before it was
    // switched on, so it was never seen anywhere but on its start mark.
    for (int i = 0; i < g.Levels.Length(); ++i) {
        EXPECT_EQ(Active(g.Levels[i]), i == s.level) << "Levels[" << i << "]";
        EXPECT_EQ(Active(g.Players[i]), i == s.level) << "Players[" << i << "]";
    }
    const Transform& start = *g.StartPositions[s.level];
    ASSERT_EQ(poses[s.level]->enables, 1);
    EXPECT_LT(glm::distance(poses[s.level]->position, start.position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(poses[s.level]->rotation, start.rotation())), 0.9999f);

    EXPECT_TRUE(g.activeTimer);
    EXPECT_EQ(TimerText(), "15:00");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(
                             //         ui     manUi  manCam drvCam input follow worker
                             LevelStart{0, false, false, false, true, -1, -1, false},
                             LevelStart{1, false, true, true, false, 0, 0, true},
                             LevelStart{3, true, false, false, true, -1, -1, false},
                             LevelStart{5, false, false, false, true, -1, -1, false},
                             // The opening's first step switches ManCamera and ManUi off again.
                             LevelStart{7, false, false, false, false, 1, -1, false},
                             LevelStart{8, false, false, false, false, 2, -1, false}));

TEST_F(GamePlayFixture, TestingSwitchPlaysItsOwnLevel) {
    Open(6);
    GamePlay& g = Controller();
    g.isTesting = true;
    g.levelIndex = 3;
    g.Awake();  // as the scene would have woken it with the switch set
    Frames(1);
    EXPECT_EQ(g.selectedLevel, 3);
    EXPECT_TRUE(Active(g.Levels[3]));
    EXPECT_FALSE(Active(g.Levels[6]));
}

}  // namespace
}  // namespace groundworks::test
