// R puts an overturned truck back on its wheels where it last stood upright.
#include "Scenes/scripts/ResetKey.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

TEST_F(GamePlayFixture, RPutsAnOverturnedTruckBackOnItsWheelsWhereItLastStood) {
    Play(2);
    At(3);
    Transform& truck = Vehicle().transform();
    const Vec3 stood = truck.position();
    At(4.5);  // a place is taken every second
    truck.SetRotation(glm::angleAxis(3.1f, Vec3(0, 0, 1)));  // on its roof
    truck.SetPosition(stood + Vec3(6, 0, 0));
    At(5);
    ASSERT_LT(glm::dot(truck.up(), Vec3(0, 1, 0)), 0);
    Input::SetKey("R", true);
    Frames(1);
    Input::SetKey("R", false);
    At(7);
    EXPECT_GT(glm::dot(truck.up(), Vec3(0, 1, 0)), 0.95f) << "on its wheels";
    EXPECT_LT(glm::distance(truck.position(), stood), 1.5f) << "where it last stood upright";

    // Behind the pause panel the key does nothing.
    Controller().PausePanel->SetActive(true);
    truck.SetPosition(stood + Vec3(6, 0, 0));
    Frames(1);
    Input::SetKey("R", true);
    Frames(1);
    Input::SetKey("R", false);
    Frames(1);
    EXPECT_GT(glm::distance(truck.position(), stood), 4.0f);
}

}  // namespace
}  // namespace groundworks::test
