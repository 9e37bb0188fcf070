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
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        const Quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, RotateAboutOwnUpAxis) {
    GameObject& o = world.CreateObject("body");
    o.transform().SetEulerAngles({0, 0, 90});  // lying on its side: own up is world -x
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

}  // namespace
}  // namespace gw::test
