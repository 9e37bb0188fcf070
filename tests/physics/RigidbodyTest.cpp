/*
 * Exercises rigid bodies in a headless world: resting, kinematic holding, damping, teleports,
 * forces by mass, raycast filters, and a body kept alive longer than its world. Tests that need
 * motion let frames run and then read back the transform or the velocity. Frames last 1/60 s while
 * physics steps last 0.02 s, so a single frame may hold no step; two frames, 33 ms, hold at least
 * one.
 */
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace gw::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, DynamicBoxFallsAndComesToRestOnTheGround) {
    Ground();
    GameObject& box = Mover("box", "Untagged", {0, 3, 0});
    Seconds(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "a 1 m box rests with its centre 0.5 m up";
    EXPECT_NEAR(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndForcesAndFollowsItsTransform) {
    GameObject& box = Mover("box", "Untagged", {0, 3, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.isKinematic = true;
    // Two seconds of force and velocity that would carry a dynamic body far away. The comparison
    // after the loop is exact, so even a tiny drift fails.
    for (int i = 0; i < 120; ++i) {
        rb.AddForce({0, 0, 5000});
        rb.SetVelocity({3, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(box.transform().position(), Vec3(0, 3, 0));

    box.transform().SetPosition({5, 3, 0});
    Frames(2);
    RaycastHit hit;
    // The ray drops from y = 10 onto a box centred at y = 3, so it meets the top face at 3.5.
    ASSERT_TRUE(physics().Raycast({5, 10, 0}, {0, -1, 0}, 20, &hit)) << "the body went where its transform went";
    EXPECT_NEAR(hit.point.y, 3.5f, 0.01f);
    EXPECT_EQ(hit.rigidbody.TryGet(), &rb);
}

TEST_F(RigidbodyTest, FreezingHoldsTheBodyAndReleasingLetsItFallFromRest) {
    GameObject& box = Mover("box", "Untagged", {0, 10, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    Seconds(0.5);
    rb.isKinematic = true;
    Frames(1);
    // Read after a frame spent frozen, so the exact comparison below starts from the pose the body
    // is held at.
    const Vec3 held = box.transform().position();
    Seconds(1);
    EXPECT_EQ(box.transform().position(), held);
    rb.isKinematic = false;
    Seconds(0.2);
    EXPECT_LT(box.transform().position().y, held.y);
    // The first fall built up about 4.9 m/s. From rest, 0.2 s gives about 1.96 m/s, inside the
    // 2.45 limit; with the old speed kept it would be near 6.9.
    EXPECT_GT(rb.velocity().y, -9.81f * 0.25f) << "released from rest, not with the speed it had";
}

// Speed after one second of coasting with no gravity: every step keeps 1 / (1 + drag * dt).
TEST_F(RigidbodyTest, HigherLinearDampingSlowsTheBodySooner) {
    const float drags[] = {0.01f, 5.0f, 10.0f, 15.0f};
    float lastDistance = 1e9f;
    for (float drag : drags) {
        World run;
        GameObject& o = run.CreateObject("coaster");
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.drag = drag;
        rb.SetVelocity({10, 0, 0});
        for (int i = 0; i < 60; ++i) run.Tick(1.0 / 60);
        // Sixty frames make one second, or 50 steps of 0.02 s. With drag 5 each step divides the
        // speed by 1.1, leaving about 0.085 m/s. With drag 15 about 0.00002 is left, where only
        // the absolute 1e-4 gives any real slack.
        const float expected = 10.0f * std::pow(1.0f / (1.0f + drag * 0.02f), 50.0f);
        EXPECT_NEAR(rb.velocity().x, expected, expected * 0.02f + 1e-4f) << "drag " << drag;
        const float distance = o.transform().position().x;
        EXPECT_LT(distance, lastDistance) << "drag " << drag << " goes less far";
        lastDistance = distance;
    }
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBody) {
    Ground();
    GameObject& box = Mover("box", "Untagged", {0, 5, 0});
    Seconds(0.5);
    // Height goes back to 5 as well, so a lower y afterwards can only come from falling after the
    // teleport.
    box.transform().SetPosition({20, 5, 0});
    Frames(2);
    EXPECT_NEAR(box.transform().position().x, 20.0f, 1e-3f);
    EXPECT_LT(box.transform().position().y, 5.0f) << "it goes on falling from the new place";
    Seconds(3);
    EXPECT_NEAR(box.transform().position().x, 20.0f, 0.05f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesMoveTheBodyByItsMass) {
    GameObject& box = Mover("box", "Untagged", {0, 0, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.useGravity = false;
    rb.mass = 2;
    rb.AddForce({10, 0, 0}, ForceMode::Impulse);
    Frames(2);
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f) << "10 N s on 2 kg";
    rb.AddForce({0, 100, 0});  // one step of 100 N: 50 m/s^2 for 0.02 s
    // Two steps can fall within these two frames, so reading 1 m/s and not 2 also shows that a
    // force is spent on a single step.
    Frames(2);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RaycastSkipsTriggersUnlessAskedAndCanIgnoreABody) {
    Volume("volume", "Start", {0, 5, 0}, {4, 1, 4});
    GameObject& box = Mover("box", "Untagged", {0, 2, 0});
    box.GetComponent<Rigidbody>()->isKinematic = true;
    RaycastHit hit;
    // The volume spans y 4.5 to 5.5, above the box top at 2.5. A plain ray passes it and hits the
    // box after 7.5 m; the flag in the next query makes the volume count.
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(&hit.collider->gameObject(), &box);
    EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, true));
    EXPECT_EQ(hit.collider->gameObject().tag, "Start");
    EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, false, box.GetComponent<Rigidbody>()));
    EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 5)) << "too short to reach";
}

TEST_F(RigidbodyTest, BodiesThatOutliveTheirWorldLetGoSafely) {
    std::shared_ptr<GameObject> kept;
    {
        // The inner scope ends the World and its physics while `kept` still owns the box. The
        // ticks come first so that steps have run with the body in the scene before it is torn
        // down.
        World run;
        run.CreateObject("volume").AddComponent<BoxCollider>().isTrigger = true;
        kept = run.CreateObjectShared("box");
        kept->AddComponent<Rigidbody>();
        kept->AddComponent<BoxCollider>();
        for (int i = 0; i < 10; ++i) run.Tick(1.0 / 60);
    }
    EXPECT_FALSE(kept->GetComponent<Rigidbody>()->IsSimulated());
    kept.reset();  // the components go after the physics did
}

}  // namespace
}  // namespace gw::test
