// The site behind the main menu: its models are all there, and the camera goes slowly
// round it, always looking at it, also while an ad holds the game still.
#include <cmath>

#include "Scenes/scripts/MenuBackdrop.h"
#include "platform/render/Camera.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

class MenuBackdropTest : public MenusFixture {
protected:
    const Transform& Camera() const { return At("Backdrop/MenuCamera").transform(); }
    const MenuBackdrop& Move() const { return Get<MenuBackdrop>("Backdrop/MenuCamera"); }

    /// Degrees from the camera's forward to the line towards the point it circles.
    float AimError() const {
        const MenuBackdrop& m = Move();
        const Vec3 toward = glm::normalize(m.centre + Vec3(0, m.lookHeight, 0) - Camera().position());
        return glm::degrees(std::acos(std::clamp(glm::dot(toward, Camera().forward()), -1.0f, 1.0f)));
    }
};

TEST_F(MenuBackdropTest, EveryModelOfTheSiteLoads) {
    StartIn("MainMenu");
    Frames(1);
    EXPECT_FALSE(Log::ContainsError(".glb")) << "a model of the backdrop is missing or broken";
    for (const char* model : {"Backdrop/Truck", "Backdrop/Excavator", "Backdrop/TowerCrane", "Backdrop/SiteCabin",
                              "Backdrop/SandPile", "Backdrop/Tree", "Backdrop/PineTree"})
        EXPECT_TRUE(Active(model)) << model;
    EXPECT_EQ(Camera::main(), At("Backdrop/MenuCamera").GetComponent<gw::Camera>()) << "the menu is seen through it";
}

TEST_F(MenuBackdropTest, TheCameraCirclesTheSiteLookingAtIt) {
    StartIn("MainMenu");
    Frames(1);
    const MenuBackdrop& m = Move();
    const auto flat = [&](const Vec3& p) { return glm::length(Vec2(p.x - m.centre.x, p.z - m.centre.z)); };
    const Vec3 first = Camera().position();
    EXPECT_NEAR(flat(first), m.radius, 0.01f);
    EXPECT_LT(AimError(), 0.5f);

    Time::SetTimeScale(0);  // an ad on screen: the menu stands still, the camera does not
    Frames(600);  // 10 s
    const Vec3 later = Camera().position();
    const float turned = glm::degrees(std::acos(std::clamp(
        glm::dot(glm::normalize(Vec2(first.x - m.centre.x, first.z - m.centre.z)),
                 glm::normalize(Vec2(later.x - m.centre.x, later.z - m.centre.z))), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, m.degreesPerSecond * 10, 0.5f) << "slow and steady";
    EXPECT_NEAR(flat(later), m.radius, 0.01f);
    EXPECT_NEAR(later.y, m.centre.y + m.height, m.bob + 0.01f);
    EXPECT_LT(AimError(), 0.5f);
}

}  // namespace
}  // namespace groundworks::test
