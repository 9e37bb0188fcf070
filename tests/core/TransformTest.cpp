/*
 * Checks that a transform's local pose, world pose and parent chain stay in step when one of them
 * changes. The early tests set a pose by one route and read it by another, within a tolerance. The
 * later ones recompute world poses by walking up the parents and demand exact equality, after
 * changes applied one on top of another. Reads between changes matter, because they fill the
 * caches that the next change has to invalidate.
 */
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class TransformTest : public WorldFixture {};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseFollowsParent) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 1});
    // A yaw of 90 turns the child's local +z onto world +x, so 10 + 1 gives 11.
    ExpectNear(child.transform().position(), {11, 0, 0});
    child.transform().SetPosition({10, 5, 0});
    ExpectNear(child.transform().localPosition(), {0, 5, 0});
}

TEST_F(TransformTest, UnparentingKeepsTheWorldPose) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.transform());
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 45, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    const Vec3 before = child.transform().position();
    const Quat rot = child.transform().rotation();
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), before);
    // Unit quaternions with a dot product of 1 are the same rotation. No absolute value is taken,
    // so the sign has to survive too.
    EXPECT_NEAR(glm::dot(child.transform().rotation(), rot), 1.0f, 1e-5f);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(TransformTest, LocalEulerAnglesReadBackAsSet) {
    GameObject& o = world.CreateObject("arm");
    o.transform().SetLocalEulerAngles({-20, 0, 0});
    ExpectNear(o.transform().localEulerAngles(), {-20, 0, 0});
}

TEST_F(TransformTest, EulerRoundTripsThroughQuaternions) {
    for (const Vec3 e : {Vec3(10, 20, 30), Vec3(350, 90.5f, 0), Vec3(45, 0, 300), Vec3(0, 270, 15)}) {
        // Several angle triples describe one rotation, 350 and -10 for instance, so the comparison
        // is between quaternions. There q and -q are the same rotation too, hence the absolute
        // value below.
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        const Quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, RotateAboutOwnUpAxis) {
    GameObject& o = world.CreateObject("body");
    o.transform().SetEulerAngles({0, 0, 90});  // lying on its side: own up is world -x
    // With no Space argument the turn is about the object's own axes: up stays at world -x and
    // forward swings from +z to +y. A turn about world up would give up +z and forward +x.
    o.transform().Rotate({0, 90, 0});
    ExpectNear(o.transform().up(), {-1, 0, 0});
    ExpectNear(o.transform().forward(), {0, 1, 0}, 1e-4f);
}

TEST_F(TransformTest, ReparentingUpdatesActivity) {
    GameObject& off = world.CreateObject("off");
    off.SetActive(false);
    GameObject& o = world.CreateObject("o");
    o.transform().SetParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    o.transform().SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
}

TEST_F(TransformTest, FindByPathTakesFirstSiblingOfAName) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& a = world.CreateObject("Panel", &canvas.transform());
    world.CreateObject("Panel", &canvas.transform());
    GameObject& button = world.CreateObject("Button", &a.transform());
    EXPECT_EQ(world.Find("Canvas/Panel"), &a);
    EXPECT_EQ(world.Find("Canvas/Panel/Button"), &button);
    EXPECT_EQ(world.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(button.Path(), "Canvas/Panel/Button");
}


// The world pose worked out by walking up the parents, as a transform without a cache would.
glm::mat4 WalkedMatrix(const Transform& t) {
    // Read right to left: scale, then rotation, then translation. Order and grouping matter to the
    // last bit, because floating-point matrix products are not associative and the callers compare
    // exactly.
    const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1), t.localScale());
    return t.parent() ? WalkedMatrix(*t.parent()) * local : local;
}
Quat WalkedRotation(const Transform& t) {
    // Composed from the quaternions and not extracted from the matrix, where an uneven scale would
    // be mixed in with the rotation.
    return t.parent() ? WalkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
void ExpectSameAsWalked(const Transform& t) {
    EXPECT_EQ(t.localToWorldMatrix(), WalkedMatrix(t)) << t.gameObject().Path();
    EXPECT_EQ(t.rotation(), WalkedRotation(t)) << t.gameObject().Path();
    const Vec3 walked = t.parent() ? Vec3(WalkedMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1.0f))
                                   : t.localPosition();
    EXPECT_EQ(t.position(), walked) << t.gameObject().Path();
}

TEST_F(TransformTest, CachedWorldPoseFollowsEveryKindOfChangeToTheBit) {
    GameObject& site = world.CreateObject("site");
    GameObject& truck = world.CreateObject("truck", &site.transform());
    GameObject& arm = world.CreateObject("arm", &truck.transform());
    GameObject& bucket = world.CreateObject("bucket", &arm.transform());
    GameObject& crane = world.CreateObject("crane");
    arm.transform().SetLocalPosition({0, 1.5f, 0.7f});
    bucket.transform().SetLocalPosition({0, 0, 2.3f});
    ExpectSameAsWalked(bucket.transform());  // read once: the whole chain is cached now

    // The order is part of the test, as each change starts from the state the one before left.
    // Change 6 moves the arm and its bucket under the crane, change 7 moves the crane to show that
    // the new parent is followed, and change 8 takes the arm back.
    const std::function<void()> changes[] = {
        [&] { site.transform().SetPosition({3.1f, 0, -7.7f}); },
        [&] { site.transform().SetEulerAngles({0, 33.3f, 0}); },
        [&] { truck.transform().SetLocalScale({1.5f, 1, 0.5f}); },
        [&] { truck.transform().Rotate({0, 12, 0}, Space::World); },
        [&] { arm.transform().SetLocalEulerAngles({-20, 0, 0}); },
        [&] { arm.transform().Translate({0, 0.25f, 0}); },
        [&] { arm.transform().SetParent(&crane.transform()); },
        [&] { crane.transform().SetPositionAndRotation({-4, 9, 2}, EulerToQuat({5, 10, 15})); },
        [&] { arm.transform().SetParent(&truck.transform(), false); },
        [&] { bucket.transform().SetPosition({1, 2, 3}); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        // Reading all five also refills their caches, so the next change again meets cached poses
        // and a missed invalidation shows as a stale value.
        for (GameObject* o : {&site, &truck, &arm, &bucket, &crane}) ExpectSameAsWalked(o->transform());
        const Vec3 p(0.5f, -1, 2);
        EXPECT_EQ(bucket.transform().TransformPoint(p), Vec3(WalkedMatrix(bucket.transform()) * glm::vec4(p, 1)));
        // The whole matrix is inverted because the truck's scale of (1.5, 1, 0.5) with turned
        // children below it gives a shear, which no single position, rotation and scale can
        // express.
        EXPECT_EQ(bucket.transform().InverseTransformPoint(p),
                  Vec3(glm::inverse(WalkedMatrix(bucket.transform())) * glm::vec4(p, 1)));
    }
}

TEST_F(TransformTest, ChangeStampRisesForItsSubtreeOnly) {
    GameObject& truck = world.CreateObject("truck");
    GameObject& bucket = world.CreateObject("bucket", &world.CreateObject("arm", &truck.transform()).transform());
    GameObject& crane = world.CreateObject("crane");
    const uint64_t bucketBefore = bucket.transform().changeStamp();
    const uint64_t truckBefore = truck.transform().changeStamp();
    crane.transform().SetPosition({1, 0, 0});
    EXPECT_EQ(bucket.transform().changeStamp(), bucketBefore) << "an unrelated object moved";
    truck.transform().SetPosition({0, 0, 5});
    const uint64_t afterMove = bucket.transform().changeStamp();
    EXPECT_NE(afterMove, bucketBefore) << "the grandparent moved";
    truck.transform().SetLocalScale({2, 2, 2});
    truck.transform().SetLocalScale({3, 3, 3});  // twice before anyone reads
    // Compared with the stamp read after the move, so two writes with no read between them must
    // still end in a different value.
    EXPECT_NE(bucket.transform().changeStamp(), afterMove);
    EXPECT_NE(truck.transform().changeStamp(), truckBefore);
    const uint64_t hierarchy = Transform::hierarchyStamp();
    bucket.transform().SetParent(&crane.transform());
    EXPECT_NE(Transform::hierarchyStamp(), hierarchy);
}

}  // namespace
}  // namespace gw::test
