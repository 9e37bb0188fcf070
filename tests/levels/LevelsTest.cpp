// The ten level layouts of the gameplay scene: what a new player meets. Every objective
// finishes typing before its panel goes, every route is a real drive across the site and
// stays inside it, drop-offs wait for their pick-ups, arrows point at where to go next,
// and the site's edges hold the truck and the worker in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/terrain/GroundSurface.h"
#include "platform/terrain/TerrainCollider.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

constexpr int kLevels = 10;
constexpr float kEdge = 96;  // the berms' centre lines
const std::vector<int> kDriving = {0, 1, 2, 3, 4, 5, 6, 9};

struct Point {
    int number;
    Vec2 at;
    GameObject* object;
};

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

void Collect(Transform& t, std::vector<Point>& out) {
    static const std::regex kName("W([0-9]{2})");
    std::smatch m;
    if (std::regex_match(t.gameObject().name, m, kName))
        out.push_back({std::stoi(m[1]), Flat(t.position()), &t.gameObject()});
    for (Transform* c : t.children()) Collect(*c, out);
}

float Bearing(Vec2 from, Vec2 to) { return std::atan2(to.x - from.x, to.y - from.y) * Mathf::Rad2Deg; }
float Off(float a, float b) {
    float d = Mathf::Repeat360(a - b);
    return std::abs(d > 180 ? d - 360 : d);
}

class LevelTest : public GamePlayFixture, public ::testing::WithParamInterface<int> {
public:
    std::vector<Point> Route() {
        std::vector<Point> points;
        Collect(Find("Level" + std::to_string(GetParam())).transform(), points);
        std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.number < b.number; });
        return points;
    }
};

TEST_P(LevelTest, TheObjectiveIsTypedToItsLastCharacterBeforeItsPanelCloses) {
    const int level = GetParam();
    Open(level);
    const std::string panel = "Canvas/ObjectivePanel" + std::to_string(level);
    const std::string full = Get<Text>(panel + "/Objective").text;
    ASSERT_FALSE(full.empty());
    Frames(1);
    ASSERT_TRUE(Active(panel));
    std::string last;
    for (int frame = 0; Active(panel) && frame < 60 * 20; ++frame) {
        last = Get<Text>(panel + "/Objective").text;
        Frames(1);
    }
    EXPECT_FALSE(Active(panel));
    EXPECT_EQ(last, full) << "the panel closed while the objective was still typing";
}

TEST_P(LevelTest, ItsWaypointsAreNumberedInOrderAndInsideTheSite) {
    Play(GetParam());
    const auto route = Route();
    ASSERT_GE(route.size(), 4u);
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_EQ(route[i].number, static_cast<int>(i));
        EXPECT_LT(std::abs(route[i].at.x), kEdge - 4) << route[i].object->Path();
        EXPECT_LT(std::abs(route[i].at.y), kEdge - 4) << route[i].object->Path();
    }
}

TEST_P(LevelTest, EveryGuideArrowPointsAtAWaypoint) {
    Play(GetParam());
    const auto route = Route();
    std::vector<GameObject*> arrows;
    std::function<void(Transform&)> find = [&](Transform& t) {
        // an arrow is a shaft and a head (a person has a head too)
        if (t.gameObject().name == "Head" && t.parent() && t.parent()->Find("Shaft")) arrows.push_back(&t.parent()->gameObject());
        for (Transform* c : t.children()) find(*c);
    };
    find(Find("Level" + std::to_string(GetParam())).transform());
    for (GameObject* arrow : arrows) {
        const Vec2 at = Flat(arrow->transform().position());
        const Vec3 f = arrow->transform().forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        // an arrow shown with the next leg points at that leg's first point
        const Point* want = nullptr;
        for (const Point& p : route)
            if (p.object->transform().parent() == arrow->transform().parent() && glm::length(p.at - at) > 4 &&
                arrow->transform().parent()->gameObject().name != "Level" + std::to_string(GetParam())) {
                want = &p;
                break;
            }
        if (want) {
            EXPECT_LT(Off(heading, Bearing(at, want->at)), 3.0f) << arrow->Path() << " points away from " << want->object->Path();
            continue;
        }
        bool onTarget = false;
        for (const Point& p : route)
            onTarget |= glm::length(p.at - at) > 1 && glm::length(p.at - at) < 60 && Off(heading, Bearing(at, p.at)) < 3.0f;
        EXPECT_TRUE(onTarget) << arrow->Path() << " points at no waypoint";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::Range(0, kLevels));

class DrivingLevelTest : public LevelTest {};

TEST_P(DrivingLevelTest, TheRouteIsADriveOf150To600Metres) {
    Play(GetParam());
    const auto route = Route();
    // level index 1 starts with a few steps on foot to the truck
    Vec2 from = Flat(Controller().StartPositions[GetParam()]->position());
    float length = 0;
    for (const Point& p : route) {
        if (p.object->GetComponent<BoxCollider>() == nullptr) continue;  // a walking point
        length += glm::length(p.at - from);
        from = p.at;
    }
    EXPECT_GE(length, 150);
    EXPECT_LE(length, 600);
}

// The truck jobs with a drop-off point (the excavator job has none).
class DeliveryLevelTest : public LevelTest {};

TEST_P(DeliveryLevelTest, TheDropOffIsShutUntilThePickUp) {
    const int level = GetParam();
    Play(level);
    At(1);
    GameObject* drop = nullptr;
    std::function<void(Transform&)> find = [&](Transform& t) {
        if (t.gameObject().CompareTag("DropPoint")) drop = &t.gameObject();
        for (Transform* c : t.children()) find(*c);
    };
    find(Find("Level" + std::to_string(level)).transform());
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->activeInHierarchy()) << drop->Path() << " can be reached before the pick-up";
}

// Flat out at each edge of the site, from 30 m inside it: the berm stops the truck.
TEST_P(DrivingLevelTest, TheTruckCannotLeaveTheSite) {
    Play(GetParam());
    At(26);  // past every opening
    GameObject& truck = Vehicle();
    Rigidbody& body = VehicleBody();
    ASSERT_FALSE(body.isKinematic);
    const struct {
        Vec3 at;
        float yaw;
    } runs[] = {{{0, 0.6f, kEdge - 30}, 0}, {{0, 0.6f, -kEdge + 30}, 180}, {{kEdge - 30, 0.6f, 0}, 90}, {{-kEdge + 30, 0.6f, 0}, 270}};
    for (const auto& run : runs) {
        truck.transform().SetPositionAndRotation(run.at, EulerToQuat({0, run.yaw, 0}));
        body.SetVelocity(Vec3(0));
        Input::SetKey("W", true);
        Seconds(12);
        Input::SetKey("W", false);
        const Vec3 p = truck.transform().position();
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), kEdge) << "heading " << run.yaw;
        EXPECT_GT(p.y, 0) << "heading " << run.yaw;
    }
    Input::Clear();
}

INSTANTIATE_TEST_SUITE_P(Levels, DrivingLevelTest, ::testing::ValuesIn(kDriving));
INSTANTIATE_TEST_SUITE_P(Levels, DeliveryLevelTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

// The inspector walks each way in turn for longer than it takes to reach any edge.
TEST_F(GamePlayFixture, TheWorkerCannotWalkOffTheSite) {
    Play(8);
    At(23.5);
    GameObject& inspector = Find("Level8/Inspector");
    for (const char* key : {"W", "D", "S", "A"}) {
        Input::SetKey(key, true);
        Seconds(60);
        Input::SetKey(key, false);
        const Vec3 p = inspector.transform().position();
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), kEdge) << "walking with " << key;
    }
    Input::Clear();
}

}  // namespace
}  // namespace groundworks::test

namespace groundworks::test {
namespace {

// The ground rises in earth mounds away from the roads; the truck stands on a mound's top
// instead of sinking to the level of the site.
TEST_F(GamePlayFixture, TheTruckStandsOnAMound) {
    Play(2);
    At(1);
    GameObject& mound = Find("Level2/Terrain/Mound0");
    const TerrainCollider& ground = *mound.GetComponent<TerrainCollider>();
    ASSERT_EQ(ground.hills.size(), 1u);
    const float top = ground.hills.front().y;
    EXPECT_NEAR(ground.HeightAt(0, 0), top, 0.3f);
    EXPECT_EQ(ground.HeightAt(ground.size.x / 2, 0), 0.0f) << "a mound meets the level ground at its edge";
    const Vec3 at = mound.transform().position();
    Vehicle().transform().SetPosition({at.x, at.y + top + 1.0f, at.z});
    VehicleBody().SetVelocity(Vec3(0));
    Seconds(2);
    EXPECT_GT(Vehicle().transform().position().y, top - 0.8f) << "the truck fell through the mound";
}

}  // namespace
}  // namespace groundworks::test

namespace groundworks::test {
namespace {

GroundSurface& GroundOf(GamePlayFixture& f, int level) {
    GroundSurface* g = f.Find("Level" + std::to_string(level) + "/Terrain").GetComponent<GroundSurface>();
    if (!g) throw std::runtime_error("no GroundSurface on the level's Terrain");
    return *g;
}

template <class T>
void Gather(Transform& t, std::vector<T*>& out) {
    if (T* c = t.gameObject().GetComponent<T>()) out.push_back(c);
    for (Transform* child : t.children()) Gather(*child, out);
}

// What the player sees is what the truck drives on: a ray down onto the ground (a mound or
// the level site) meets it where the drawn ground is, all over the site inside its banks.
TEST_P(LevelTest, TheDrawnGroundIsTheGroundTheTruckDrivesOn) {
    Play(GetParam());
    const GroundSurface& ground = GroundOf(*this, GetParam());
    std::vector<GroundBasin*> basins;
    Gather(Find("Level" + std::to_string(GetParam())).transform(), basins);
    int compared = 0, raised = 0;
    for (float x = -91; x <= 91; x += 2.7f)
        for (float z = -91; z <= 91; z += 2.7f) {
            bool wet = false;
            for (const GroundBasin* b : basins)
                wet = wet || glm::length(Flat(b->transform().position()) - Vec2(x, z)) < 14;
            RaycastHit hit;
            if (wet || !Physics::Raycast({x, 30, z}, {0, -1, 0}, hit, 60)) continue;
            const Collider* c = hit.collider.TryGet();
            if (!dynamic_cast<const TerrainCollider*>(c) && !dynamic_cast<const PlaneCollider*>(c)) continue;  // a prop
            ++compared;
            raised += hit.point.y > 1;
            ASSERT_NEAR(ground.HeightAt(x, z), hit.point.y, 0.02f) << "at " << x << ", " << z;
        }
    EXPECT_GT(compared, 3500);
    EXPECT_GT(raised, 100) << "the mounds are there";
}

// Tracks and pads lie on level ground, and the truck's route runs along its tracks.
TEST_P(LevelTest, ItsTracksAreFlatAndFollowItsRoute) {
    Play(GetParam());
    const GroundSurface& ground = GroundOf(*this, GetParam());
    std::vector<SiteTrack*> tracks;
    Gather(Find("Level" + std::to_string(GetParam())).transform(), tracks);
    ASSERT_FALSE(tracks.empty());
    for (const SiteTrack* t : tracks) {
        const GroundStroke s = t->Stroke();
        for (size_t i = 0; i < s.points.size(); ++i) {
            const Vec2 a = s.points[i], b = s.points[i + 1 < s.points.size() ? i + 1 : i];
            for (float f = 0; f <= 1; f += 0.05f) {
                const Vec2 p = glm::mix(a, b, f);
                for (float side : {-0.5f, 0.0f, 0.5f}) {
                    const Vec2 q = p + Vec2(side * s.width, 0);
                    EXPECT_LT(std::abs(ground.HeightAt(q.x, q.y)), 0.05f) << t->gameObject().Path() << " at " << q.x << ", " << q.y;
                }
            }
        }
    }
    for (const Point& w : Route()) {
        const GroundWeights here = ground.WeightsAt(w.at.x, w.at.y);
        EXPECT_LT(here[size_t(GroundLayer::Grass)], 0.2f) << w.object->Path() << " is on open grass, off every track";
    }
}

// The pond shows its water over the whole of its fail volume, which lies in a dip of the
// ground deeper than the water's face.
TEST_F(GamePlayFixture, ThePondIsWaterAllOverItsFailVolume) {
    Play(3);
    const GroundSurface& ground = GroundOf(*this, 3);
    const GameObject& volume = Find("Level3/Pond/WaterVolume");
    const Vec3 centre = volume.transform().position();
    const Vec3 size = volume.GetComponent<BoxCollider>()->size;
    const GameObject& water = Find("Level3/Pond/Water");
    const float face = water.transform().position().y;
    const Vec3 sheet = water.GetComponent<MeshFilter>()->size;
    EXPECT_GT(sheet.x, size.x + 2);
    EXPECT_GT(sheet.z, size.z + 2);
    float lowest = face;
    for (float x = -size.x / 2; x <= size.x / 2; x += 0.5f)
        for (float z = -size.z / 2; z <= size.z / 2; z += 0.5f) {
            const float h = ground.HeightAt(centre.x + x, centre.z + z);
            lowest = std::min(lowest, h);
            ASSERT_LT(h, face - 0.05f) << "dry ground at " << x << ", " << z;
        }
    EXPECT_LT(Find("FarGround").transform().position().y, lowest - 0.05f)
        << "the far ground under the site would show through the pond's floor";
    EXPECT_GT(ground.HeightAt(centre.x + sheet.x / 2, centre.z), face) << "the water's square edge is under the bank";
}

}  // namespace
}  // namespace groundworks::test
