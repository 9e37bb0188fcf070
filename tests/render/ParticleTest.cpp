// Particle systems on the game clock: emission by rate and burst, lifetime, the freeze at
// time scale 0, the same particles for the same seed, and the live count in the dump.
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneDump.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class ParticleTest : public WorldFixture {
protected:
    ParticleSystem& Dust(const char* name, int seed = 7) {
        ParticleSystem& ps = world.CreateObject(name).AddComponent<ParticleSystem>();
        ps.rate = 20;
        ps.burst = 5;
        ps.lifetime = 1;
        ps.startSpeed = 3;
        ps.gravity = 9.81f;
        ps.seed = seed;
        ps.Clear();
        ps.Play();
        return ps;
    }
};

TEST_F(ParticleTest, ARateAndABurstEmitAndEachParticleLivesItsLifetime) {
    ParticleSystem& ps = Dust("Dust");
    EXPECT_EQ(ps.liveCount(), 5) << "the burst at once";
    Seconds(0.5);
    EXPECT_EQ(ps.liveCount(), 5 + 10) << "20 a second for half a second";
    ps.Stop();
    // Lifetimes are the given one give or take a fifth: all are gone by 1.2 s.
    Seconds(1.25);
    EXPECT_EQ(ps.liveCount(), 0);
    // Falling under gravity from where they were born.
    ps.Emit(3);
    Frames(30);
    for (const auto& p : ps.particles()) EXPECT_LT(p.velocity.y, 3.0f - 9.81f * 0.45f);
}

TEST_F(ParticleTest, AtTimeScaleZeroNothingMovesIsBornOrDies) {
    ParticleSystem& ps = Dust("Dust");
    Seconds(0.3);
    const int live = ps.liveCount();
    const std::vector<ParticleSystem::Particle> before = ps.particles();
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(ps.liveCount(), live);
    ASSERT_EQ(ps.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps.particles()[i].position, before[i].position);
    Time::SetTimeScale(1);
    Seconds(1.5);
    EXPECT_NE(ps.liveCount(), live) << "the clock runs again";
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesAndAnotherDoesNot) {
    ParticleSystem& a = Dust("A", 3);
    ParticleSystem& b = Dust("B", 3);
    ParticleSystem& c = Dust("C", 4);
    Seconds(0.4);
    ASSERT_EQ(a.liveCount(), b.liveCount());
    for (size_t i = 0; i < a.particles().size(); ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    EXPECT_NE(a.particles()[0].velocity, c.particles()[0].velocity);
    // Every start direction lies in the cone (25 degrees) around up.
    c.Clear();
    c.Emit(50);
    for (const auto& p : c.particles()) EXPECT_GE(glm::normalize(p.velocity).y, std::cos(25 * Mathf::Deg2Rad) - 1e-4f);
}

TEST_F(ParticleTest, TheLiveCountIsInTheDumpAndTheFrameHasTheSprites) {
    ParticleSystem& ps = Dust("Dust");
    ps.maxParticles = 8;
    ps.lifetime = 10;
    ps.Clear();
    ps.Play();
    Seconds(1);
    EXPECT_EQ(ps.liveCount(), 8) << "never more than maxParticles";
    const std::string dump = SceneDump::Text(world);
    EXPECT_NE(dump.find("\"liveCount\": 8"), std::string::npos) << dump;
    const RenderFrame frame = world.System<RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].sprites.size(), 8u);
    ps.gameObject().SetActive(false);
    EXPECT_TRUE(world.System<RenderSystem>().BuildFrame().particles.empty()) << "an inactive system draws nothing";
}

}  // namespace
}  // namespace gw::test
