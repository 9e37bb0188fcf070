/*
 * Drives a tagged kinematic box into and out of trigger volumes and checks how each route marker
 * reacts: which tags set it off, whether it acts on entry or on leaving, and whether its own
 * object goes afterwards. The trigger tests share one order: place the marker, wire its target by
 * hand, tick once with the mover outside, then move it and tick again so that physics can report
 * the change. The last test uses no trigger and checks that a child is detached in place.
 */
#include "Scenes/scripts/LineController.h"
#include "Scenes/scripts/NextPoint.h"
#include "Scenes/scripts/RoadLevel.h"
#include "Scenes/scripts/TrackController.h"
#include "Scenes/scripts/TrackPalce.h"
#include "platform/packages/Motion.h"
#include "platform/physics/Physics.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {
namespace {

// Route markers as trigger volumes at the origin, and a tagged box (a kinematic body,
// as the vehicle and the bucket move) driven in and out of them by its transform.
class MarkersTest : public gw::test::WorldFixture {
protected:
    // Seconds per tick: Steps(50) is 1 s and Steps(200) is 4 s.
    static constexpr double kStep = 0.02;
    static inline const Vec3 kInside{0, 0, 0};
    static inline const Vec3 kOutside{0, 0, 50};

    // The collider goes on before T, so the trigger volume is already there when the marker script
    // is added.
    template <class T>
    T& Marker(const char* name) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<BoxCollider>().isTrigger = true;
        return o.AddComponent<T>();
    }
    // The tag doubles as the object's name. The object is moved outside before it gets its body
    // and collider, so it does not start out overlapping a marker at the origin.
    GameObject& Mover(const std::string& tag) {
        GameObject& o = world.CreateObject(tag);
        o.tag = tag;
        o.transform().SetPosition(kOutside);
        o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<BoxCollider>();
        return o;
    }
    GameObject& Hidden(const char* name, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetActive(false);
        return o;
    }
    Tween& TweenOn(GameObject& o) {
        Tween& t = o.AddComponent<Tween>();
        t.to = Vec3(0, 5, 0);
        return t;
    }
    // The tick after the move is what lets physics notice it, so a marker's reaction can be
    // checked as soon as this returns.
    void MoveTo(GameObject& o, const Vec3& p) {
        o.transform().SetPosition(p);
        Steps(1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    static Ref<GameObject> RefTo(GameObject& o) { return o.SelfRef(); }
    /// Whether a marker's object is gone (it is freed at the end of the frame it goes in).
    static std::weak_ptr<GameObject> Watch(Component& c) { return c.gameObject().shared_from_this(); }
};

// One flag answers two checks: a tag that reveals the next point also gets the waypoint removed.
struct TagCase {
    const char* tag;
    bool reveals;
};

class WaypointTags : public MarkersTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(WaypointTags, VehicleOrBucketRevealsTheNextPoint) {
    NextPoint& point = Marker<NextPoint>("Waypoint");
    GameObject& next = Hidden("NextWaypoint");
    point.Nextpoint = RefTo(next);
    // The waypoint may be freed during the test, so its end is read from a weak pointer and not
    // through the reference.
    const auto waypoint = Watch(point);
    GameObject& mover = Mover(GetParam().tag);
    Steps(1);
    MoveTo(mover, kInside);
    EXPECT_EQ(next.activeSelf(), GetParam().reveals);
    // 4 s, past the 3 s delay, so a waypoint that was set off has gone by now.
    Steps(200);
    EXPECT_EQ(waypoint.expired(), GetParam().reveals) << "removed 3 s after revealing, else kept";
}

// The tag becomes part of the test's name, so tags here must be unique and made of characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Markers, WaypointTags,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Bucket", true},
                                           TagCase{"Animal", false}, TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// Driving back in within the 3 s reveals the next point again, but the waypoint still
// goes 3 s after the first entry.
TEST_F(MarkersTest, WaypointEnteredAgainIsStillRemovedThreeSecondsAfterTheFirstEntry) {
    NextPoint& point = Marker<NextPoint>("Waypoint");
    GameObject& next = Hidden("NextWaypoint");
    point.Nextpoint = RefTo(next);
    const auto waypoint = Watch(point);
    GameObject& truck = Mover("Player");
    Steps(1);
    MoveTo(truck, kInside);
    const double entered = world.time();
    MoveTo(truck, kOutside);
    // Hidden again by hand, so only the second entry can account for it being active later.
    next.SetActive(false);
    Steps(50);  // one second later
    MoveTo(truck, kInside);
    EXPECT_TRUE(next.activeSelf()) << "revealed again";
    while (!waypoint.expired() && world.time() < entered + 10) Steps(1);
    // The loop gives up 10 s after entry, so a waypoint that stays fails here and does not hang
    // the test.
    ASSERT_TRUE(waypoint.expired());
    // Removal is only seen at whole ticks, hence one step of tolerance. Had the second entry, 1.04
    // s after the first, restarted the delay, the difference would be about 4.04 s.
    EXPECT_NEAR(world.time() - entered, NextPoint::kRemoveAfter, kStep + 1e-9);
}

TEST_F(MarkersTest, LineMarkerPlaysItsTweenOnEntryAndGoes) {
    LineController& marker = Marker<LineController>("LineMarker");
    GameObject& lines = world.CreateObject("Lines");
    Tween& tween = TweenOn(lines);
    marker.lines = RefTo(lines);
    const auto gone = Watch(marker);
    GameObject& worker = Mover("Animal");
    GameObject& truck = Mover("Player");
    Steps(1);
    MoveTo(worker, kInside);
    EXPECT_FALSE(tween.isPlaying()) << "only the vehicle sets it off";
    MoveTo(truck, kInside);
    EXPECT_TRUE(tween.isPlaying());
    EXPECT_TRUE(gone.expired());
}

TEST_F(MarkersTest, TrackMarkerFiresWhenTheVehicleLeavesNotWhileItIsInside) {
    TrackController& marker = Marker<TrackController>("TrackMarker");
    GameObject& tracks = world.CreateObject("Tracks");
    Tween& tween = TweenOn(tracks);
    marker.Tracks = RefTo(tracks);
    const auto gone = Watch(marker);
    GameObject& truck = Mover("Player");
    Steps(1);
    MoveTo(truck, kInside);
    // 0.6 s inside: staying in the volume must not set the marker off.
    Steps(30);
    EXPECT_FALSE(tween.isPlaying());
    EXPECT_FALSE(gone.expired());
    MoveTo(truck, kOutside);
    EXPECT_TRUE(tween.isPlaying());
    EXPECT_TRUE(gone.expired());
}

TEST_F(MarkersTest, MarkerWhoseTargetHasNoTweenLogsAnErrorAndStays) {
    LineController& marker = Marker<LineController>("LineMarker");
    GameObject& lines = world.CreateObject("Lines");
    marker.lines = RefTo(lines);
    GameObject& truck = Mover("Player");
    Steps(1);
    MoveTo(truck, kInside);
    EXPECT_TRUE(gw::Log::ContainsError("Tween")) << "a set-up fault names what is missing";
    EXPECT_FALSE(marker.IsDestroyed());
}

TEST_F(MarkersTest, RoadMarkerRevealsItsFirstChildAndStays) {
    RoadLevel& marker = Marker<RoadLevel>("RoadMarker");
    // Created before its sibling, which makes it the first child, the one the marker is to reveal.
    GameObject& road = Hidden("Road", &marker.transform());
    GameObject& other = Hidden("Other", &marker.transform());
    GameObject& truck = Mover("Player");
    Steps(1);
    MoveTo(truck, kInside);
    EXPECT_TRUE(road.activeSelf());
    EXPECT_FALSE(other.activeSelf());
    MoveTo(truck, kOutside);
    // Entering again must neither hide the road nor log an error, and the 4 s that follow rule out
    // a delayed removal like the waypoint's.
    MoveTo(truck, kInside);
    Steps(200);
    EXPECT_TRUE(road.activeSelf());
    EXPECT_FALSE(marker.IsDestroyed());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MarkersTest, TrackPieceCutLooseKeepsItsWorldPlaceAndNoLongerFollows) {
    GameObject& carrier = world.CreateObject("Carrier");
    carrier.transform().SetPosition(Vec3(10, 0, 0));
    GameObject& piece = world.CreateObject("TrackPiece", &carrier.transform());
    piece.transform().SetLocalPosition(Vec3(0, 2, 0));
    piece.AddComponent<TrackPalce>();
    // As the scene calls it: by its registered name.
    ASSERT_TRUE(gw::TypeRegistry::Instance().Call(piece, piece.GetComponent<TrackPalce>(), "TrackPalace", {}));
    EXPECT_EQ(piece.transform().parent(), nullptr);
    // Carrier (10, 0, 0) plus local (0, 2, 0). Had the local position been kept instead, the piece
    // would now be at (0, 2, 0).
    EXPECT_EQ(piece.transform().position(), Vec3(10, 2, 0));
    // A piece still attached would follow to (-5, 2, 0).
    carrier.transform().SetPosition(Vec3(-5, 0, 0));
    EXPECT_EQ(piece.transform().position(), Vec3(10, 2, 0));
}

}  // namespace
}  // namespace groundworks::test
