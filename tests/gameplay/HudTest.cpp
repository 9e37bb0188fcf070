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

TEST(LevelHudMap, EastIsRightAndNorthIsUpInsideTheFrame) {
    const Vec2 size(240, 240);
    struct Case {
        Vec3 world;
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {120, 120}},      // the site's centre is the map's
        {{50, 3, 0}, {180, 120}},     // east: right; height plays no part
        {{0, 0, 50}, {120, 180}},     // north: up
        {{-100, 0, -100}, {10, 10}},  // a corner of the site: kept a marker's half inside
        {{400, 0, 0}, {230, 120}},    // off the map: held at its edge, never drawn outside
    };
    for (const Case& c : cases) {
        const Vec2 at = LevelHud::MapPoint(c.world, size, 10);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.world.x << ", " << c.world.z;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.world.x << ", " << c.world.z;
    }
    // A non-square map keeps its own proportions, and an inset larger than it meets in the middle.
    EXPECT_NEAR(LevelHud::MapPoint({100, 0, 100}, {300, 100}, 0).x, 300, 1e-3);
    EXPECT_NEAR(LevelHud::MapPoint({100, 0, 100}, {300, 100}, 80).y, 50, 1e-3);
}

TEST(LevelHudMap, TheArrowTurnsInSixteenStepsClockwiseFromNorth) {
    const std::pair<Vec3, int> cases[] = {
        {{0, 0, 1}, 0},  {{1, 0, 0}, 4},   {{0, 0, -1}, 8}, {{-1, 0, 0}, 12}, {{1, 0, 1}, 2},
        {{-1, 0, 1}, 14}, {{0.19f, 0, 1}, 0}, {{0.21f, 0, 1}, 1}, {{-0.21f, 0, 1}, 15}};
    for (const auto& [forward, index] : cases) EXPECT_EQ(LevelHud::MapHeading(forward), index) << forward.x << ", " << forward.z;
}

TEST_F(GamePlayFixture, TheMapShowsTheLevelThePlayerAndTheCurrentTarget) {
    Play(2);
    At(1);
    ASSERT_TRUE(Active("Canvas/Map"));
    EXPECT_EQ(Get<Image>("Canvas/Map").sprite.Get().name, "level-3.png");
    GameObject& truck = *Controller().Players[2];
    const RectTransform& player = Get<RectTransform>("Canvas/Map/Player");
    const RectTransform& ring = Get<RectTransform>("Canvas/Map/Target");
    const Vec2 size = Get<RectTransform>("Canvas/Map").sizeDelta;
    EXPECT_EQ(player.anchoredPosition, LevelHud::MapPoint(truck.transform().position(), size, 15));
    ASSERT_TRUE(Active("Canvas/Map/Target")) << "the route's first point is open from the first second";

    // The ring marks the target the arrow and distance name: the nearest open one.
    const Vec2 from = player.anchoredPosition;
    const Vec2 to = ring.anchoredPosition;
    const std::string way = Get<Text>("Canvas/Target").text;
    const float metres = std::stof(way.substr(way.find(' ') + 1));
    EXPECT_NEAR(glm::length(to - from) * 2 * LevelHud::kMapMetres / size.x, metres, 2.5f) << way;

    // Put the truck just west of the point and facing north: the ring is to its right, the arrow points up.
    const Vec3 target((to.x / size.x * 2 - 1) * LevelHud::kMapMetres, 0.6f, (to.y / size.y * 2 - 1) * LevelHud::kMapMetres);
    truck.transform().SetPositionAndRotation(target - Vec3(12, 0, 0), Quat(1, 0, 0, 0));
    Frames(1);
    ASSERT_EQ(Get<Text>("Canvas/Target").text.find("→ 12 m"), 0u) << Get<Text>("Canvas/Target").text;
    EXPECT_GT(ring.anchoredPosition.x, player.anchoredPosition.x);
    EXPECT_NEAR(ring.anchoredPosition.y, player.anchoredPosition.y, 1.5f);
    EXPECT_EQ(Get<Image>("Canvas/Map/Player").sprite.Get().name, "map-arrow-0.png");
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
