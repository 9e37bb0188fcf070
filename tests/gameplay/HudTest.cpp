// The level's heads-up display: speed, the lasting objective line, the way to the
// target from the first second, the badge while game time stands still, the job report.
#include "Scenes/scripts/LevelHud.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

TEST(LevelHudArrow, PointsTheEightWaysAndWrapsRound) {
    const std::pair<float, const char*> cases[] = {
        {0, "↑"}, {20, "↑"}, {30, "↗"}, {90, "→"}, {-90, "←"}, {180, "↓"}, {-180, "↓"}, {135, "↘"}, {-135, "↙"}, {-45, "↖"}, {350, "↑"}, {-350, "↑"}, {720 + 90, "→"}};
    for (const auto& [degrees, arrow] : cases) EXPECT_STREQ(LevelHud::Arrow(degrees), arrow) << degrees;
}

TEST(LevelHudReport, SaysTimeDistanceAndBumps) {
    EXPECT_EQ(LevelHud::Report(187.4f, 1462, 2), "Time 3:07  ·  Driven 1.5 km  ·  2 bumps");
    EXPECT_EQ(LevelHud::Report(59.6f, 12.4f, 1), "Time 1:00  ·  Driven 12 m  ·  1 bump");
    EXPECT_EQ(LevelHud::Report(-3, 0, 0), "Time 0:00  ·  Driven 0 m  ·  0 bumps");
}

TEST_F(GamePlayFixture, TheHudShowsSpeedTargetObjectiveAndTheReport) {
    Play(2);
    At(1);
    const std::string target = Get<Text>("Canvas/Target").text;
    EXPECT_NE(target.find(" m"), std::string::npos) << "the way to the target from the first second: " << target;
    EXPECT_EQ(Get<Text>("Canvas/DrivingScreen/Speed").text, "0 km/h");
    EXPECT_EQ(Get<Text>("Canvas/ObjectiveLine").text, "") << "the objective is still typing";
    At(9);
    EXPECT_EQ(Get<Text>("Canvas/ObjectiveLine").text, "Load up at the machine, then drop off");

    // Driving forward: the speed rises and the distance adds up in the report.
    Input::SetKey("W", true);
    At(14);
    Input::SetKey("W", false);
    const int kmh = std::stoi(Get<Text>("Canvas/DrivingScreen/Speed").text);
    EXPECT_GT(kmh, 5);
    EXPECT_FALSE(Active("Canvas/TimeStopped"));
    StartOn(Controller().gameObject(), Controller().complete());
    bool badgeSeen = false;
    for (int i = 0; i < 60 * 20 && !Active(Controller().CompletePanel); ++i) {
        Frames(1);
        badgeSeen = badgeSeen || (Time::timeScale() == 0 && Active("Canvas/TimeStopped"));
    }
    EXPECT_TRUE(badgeSeen) << "the ad holds the game still, and the countdown says so";
    Frames(1);
    const std::string report = Get<Text>("Canvas/CompletePanel/JobReport").text;
    EXPECT_EQ(report.rfind("Time 0:", 0), 0u) << report;
    EXPECT_EQ(report.find("Driven 0 m"), std::string::npos) << report;
}

}  // namespace
}  // namespace groundworks::test
