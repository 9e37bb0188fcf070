// Resting bodies sleep; whatever moves one, or moves what it lies on, wakes it; and a
// sleeping body is still seen by every trigger volume exactly as an awake one is.
#include <functional>

#include "platform/physics/internal/BulletScene.h"
#include "tests/physics/PhysicsFixture.h"

namespace gw::test {
namespace {

using Names = std::vector<std::string>;

// Adds to the fixture a box that has fallen asleep, a solid without a Rigidbody, and a look at
// Bullet's own activation state.
class SleepingTest : public PhysicsFixture {
protected:
    /// A 1 m box dropped from just above `at`'s height and left until it sleeps.
    GameObject& RestingBox(const std::string& name, Vec3 at) {
        // `at` is the centre expected at rest; the box starts 5 cm above it and gets three seconds
        // to land and settle. The check below is an EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        GameObject& box = Mover(name, "Player", at + Vec3(0, 0.05f, 0));
        Seconds(3);
        EXPECT_TRUE(Asleep(box)) << name << " came to rest";
        return box;
    }
    bool Asleep(GameObject& o) {
        // Reads the Bullet body itself. The object needs a Rigidbody that the scene already holds,
        // as both pointers are dereferenced.
        return !physics().scene().BodyOf(*o.GetComponent<Rigidbody>())->isActive();
    }
    GameObject& StaticBlock(const std::string& name, Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
};

TEST_F(SleepingTest, ARestingBodySleepsStillAndEverythingThatMovesItWakesIt) {
    Ground();
    struct Case {
        const char* what;
        std::function<void(GameObject& box)> wake;
        bool moves;  // the waker also sets it going
    };
    const Case cases[] = {
        {"an impulse", [](GameObject& b) { b.GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse); }, true},
        {"a force", [](GameObject& b) { b.GetComponent<Rigidbody>()->AddForce({0, 300, 0}); }, true},
        {"a velocity", [](GameObject& b) { b.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0}); }, true},
        {"a spin", [](GameObject& b) { b.GetComponent<Rigidbody>()->SetAngularVelocity({0, 3, 0}); }, true},
        {"a teleport", [](GameObject& b) { b.transform().SetPosition(b.transform().position() + Vec3(0, 2, 0)); }, true},
        {"a parent's move", [](GameObject& b) {
             // The holder starts at the origin, so parenting alone leaves the box in place. Moving
             // the holder then lifts the box by 1 m without a write to the box's own transform.
             GameObject& holder = b.world().CreateObject("holder");
             b.transform().SetParent(&holder.transform());
             holder.transform().SetPosition({0, 1, 0});
         }, true},
        {"its drag changed", [](GameObject& b) { b.GetComponent<Rigidbody>()->drag = 2; }, false},
        {"its gravity switched", [](GameObject& b) { b.GetComponent<Rigidbody>()->useGravity = false; }, false},
        {"the world's gravity", [this](GameObject&) { physics().SetGravity({0, -5, 0}); }, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own spot, x = 3, 6, 9 and so on, so that 1 m boxes never rest against
        // each other.
        GameObject& box = RestingBox(c.what, {x += 3, 0.5f, 0});
        const Vec3 rest = box.transform().position();
        Seconds(1);
        // Exact equality is fair here: a sleeping body is not integrated, so there is no solver
        // jitter to allow for.
        EXPECT_EQ(box.transform().position(), rest) << "asleep, it stays exactly where it lay";
        EXPECT_EQ(box.GetComponent<Rigidbody>()->velocity(), Vec3(0));
        c.wake(box);
        // Long enough for at least one step, so a change that only takes hold in a step has had
        // its chance.
        Frames(2);
        EXPECT_FALSE(Asleep(box));
        if (c.moves) {
            EXPECT_NE(box.transform().position(), rest);
        }
        box.SetActive(false);  // out of the next case's way
        // Undoes the gravity case, so the table can be reordered or extended without one case
        // leaking into the next.
        physics().SetGravity({0, PhysicsWorld::kDefaultGravity, 0});
    }
}

TEST_F(SleepingTest, ABodyLyingOnAStaticSolidFallsWhenTheSolidGoesShrinksOrMoves) {
    struct Case {
        const char* what;
        std::function<void(GameObject& block)> change;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject& b) { Destroy(b); }},
        {"deactivated", [](GameObject& b) { b.SetActive(false); }},
        {"shrunk", [](GameObject& b) { b.GetComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f}; }},
        {"moved away", [](GameObject& b) { b.transform().SetPosition({40, 0, 0}); }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& block = StaticBlock("block", {x += 5, 1, 0}, {2, 2, 2});
        // The block is 2 m high and centred at y = 1, so its top is at 2 and the box rests at 2.5.
        // No ground lies below.
        GameObject& box = RestingBox(c.what, {x, 2.5f, 0});
        c.change(block);
        Seconds(1);
        // The limit also fits the shrunk block: its top drops to 1.1, so a box caught on it would
        // rest at 1.6, still below 2.2.
        EXPECT_LT(box.transform().position().y, 2.2f) << "it fell from its 2.5 m perch";
        box.SetActive(false);
    }
}

TEST_F(SleepingTest, MovingBodiesWakeTheSleepersTheyTouch) {
    Ground();
    GameObject& sleeper = RestingBox("sleeper", {0, 0.5f, 0});
    GameObject& pusher = Mover("pusher", "Untagged", {-3, 0.5f, 0});
    Rigidbody& push = *pusher.GetComponent<Rigidbody>();
    push.isKinematic = true;
    for (int i = 1; i <= 60; ++i) {  // a kinematic paddle swept through the sleeper's place
        // Steps of 0.1 m from x = -3 to 3 make the boxes meet instead of jumping past each other.
        // Both are 1 m wide, so they touch once the pusher reaches x = -1, at i = 20.
        pusher.transform().SetPosition({-3 + 0.1f * i, 0.5f, 0});
        Frames(1);
    }
    EXPECT_GT(sleeper.transform().position().x, 1.5f) << "swept along by a kinematic body";

    GameObject& other = RestingBox("other", {10, 0.5f, 0});
    GameObject& ball = Mover("ball", "Untagged", {7, 0.5f, 0});
    // The ball is a 1 m box too. Its front face at 7.5 has 2 m to slide before it meets the
    // sleeper's side at 9.5.
    ball.GetComponent<Rigidbody>()->SetVelocity({8, 0, 0});
    Seconds(1);
    EXPECT_GT(other.transform().position().x, 10.2f) << "knocked by a dynamic body";
}

TEST_F(SleepingTest, TheDrivenVehicleNeverSleeps) {
    // An extension that adds nothing to the Bullet world, so its mere presence on the body is what
    // must keep the truck awake.
    struct Wheels : BodyExtension {
        void Attach(btDynamicsWorld&) override {}
        void Detach(btDynamicsWorld&) override {}
    };
    Ground();
    GameObject& truck = Mover("truck", "Player", {0, 0.55f, 0});
    // The scene takes ownership through the unique_ptr; passing nullptr later removes the
    // extension and lets the body sleep again.
    physics().scene().SetExtension(*truck.GetComponent<Rigidbody>(), std::make_unique<Wheels>());
    // Longer than the three seconds in which RestingBox expects an ordinary box to have fallen
    // asleep.
    Seconds(5);
    EXPECT_FALSE(Asleep(truck));
    physics().scene().SetExtension(*truck.GetComponent<Rigidbody>(), nullptr);
    Seconds(3);
    EXPECT_TRUE(Asleep(truck)) << "parked with no wheels on it, it may sleep";
}

TEST_F(SleepingTest, ASleeperInsideAVolumeStaysInsideAndLeavesWhenTeleportedOut) {
    Ground();
    Volume("zone", "Zone", {0, 0.5f, 0}, {3, 3, 3});
    GameObject& box = RestingBox("box", {0, 0.5f, 0});
    // More time asleep inside the zone, which spans 1.5 m each way from its centre. A sleeper
    // dropped from the overlap test would show up here as a false exit.
    Seconds(3);
    EXPECT_EQ(Of("box"), Names{"box enter Zone"}) << "falling asleep inside is not a leave";
    box.transform().SetPosition({10, 0.5f, 0});
    // Each new place needs a step of its own: without frames between the two teleports, the stay
    // outside would go unseen and no exit would be logged.
    Frames(2);
    EXPECT_EQ(Of("box"), (Names{"box enter Zone", "box exit Zone"}));
    box.transform().SetPosition({0.5f, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Of("box"), (Names{"box enter Zone", "box exit Zone", "box enter Zone"})) << "teleported back in";
}

TEST_F(SleepingTest, VolumesMovedOntoASleeperReportItAsOnAnAwakeBody) {
    Ground();
    GameObject& box = RestingBox("box", {0, 0.5f, 0});

    // Starts 20 m away and stays there for two frames, so the enter comes from the move onto the
    // sleeper and not from the volume's creation.
    GameObject& zone = Volume("zone", "Zone", {20, 0.5f, 0}, {2, 2, 2});
    Frames(2);
    zone.transform().SetPosition({0, 0.5f, 0});  // a static volume moved by a script
    Frames(2);
    zone.transform().SetPosition({20, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Of("box"), (Names{"box enter Zone", "box exit Zone"}));
    EXPECT_EQ(Of("zone"), (Names{"zone enter Player", "zone exit Player"}));

    GameObject& carrier = world.CreateObject("carrier");  // a kinematic body with a volume
    carrier.transform().SetPosition({-20, 0.5f, 0});
    carrier.AddComponent<Rigidbody>().isKinematic = true;
    // The scoop has no Rigidbody of its own and moves with the carrier's. It has no probe either,
    // so only the box's side of this meeting is logged.
    GameObject& scoop = world.CreateObject("scoop", &carrier.transform());
    scoop.tag = "Scoop";
    auto& volume = scoop.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 2};
    Frames(2);
    carrier.transform().SetPosition({0, 0.5f, 0});
    Frames(2);
    carrier.transform().SetPosition({-20, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Of("box"), (Names{"box enter Zone", "box exit Zone", "box enter Scoop", "box exit Scoop"}));
    // Checked last, after both volumes have come and gone, so neither the static nor the kinematic
    // one may have woken the box.
    EXPECT_TRUE(Asleep(box)) << "a volume passing through wakes nothing";
}

TEST_F(SleepingTest, ChangedFieldsOfAStillColliderArePickedUpBeforeTheNextStep) {
    // No frame runs between the edits and rays below, so each query must itself pick up the
    // changed fields. The top face goes from 1 (half of 2) to 3 (half of 6), then to 4 once the
    // centre is raised by 1.
    GameObject& block = StaticBlock("block", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    block.GetComponent<BoxCollider>()->size = {2, 6, 2};
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f) << "its size";
    block.GetComponent<BoxCollider>()->center = {0, 1, 0};
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f) << "its centre";
    block.GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit)) << "now a volume, which rays pass";

    GameObject& post = StaticBlock("post", {30, 0, 0}, {1, 1, 1});
    GameObject& cart = Mover("cart", "Untagged", {0, 20, 30});
    cart.GetComponent<Rigidbody>()->useGravity = false;
    post.transform().SetParent(&cart.transform(), false);  // now it rides on the cart
    Frames(2);
    cart.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    Seconds(1);
    ASSERT_TRUE(physics().Raycast({0, 30, cart.transform().position().z}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.rigidbody.TryGet(), cart.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace gw::test
