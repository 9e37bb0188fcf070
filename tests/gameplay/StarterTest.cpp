// Start-up: Starter makes the start-up resource, whose ad manager outlives scene loads.
#include "Starter.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

TEST_F(GamePlayFixture, StarterMakesTheAdManagerThatOutlivesSceneLoads) {
    world.CreateObject("Boot").AddComponent<Starter>();
    ASSERT_TRUE(AdmobAdManager::instance);
    AdmobAdManager* first = AdmobAdManager::instance.TryGet();

    // A second Starter makes a second copy; the ad manager that woke first stays the one.
    world.CreateObject("Boot").AddComponent<Starter>();
    EXPECT_EQ(AdmobAdManager::instance.TryGet(), first);

    ASSERT_TRUE(SceneManager::LoadSceneNow(world, "GamePlay").ok);
    EXPECT_EQ(AdmobAdManager::instance.TryGet(), first);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace groundworks::test
