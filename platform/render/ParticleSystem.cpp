/*
 * Emits, moves and retires particles, and is listed with the RenderSystem while enabled. Play,
 * Update and outside callers add particles through Emit, which holds the limit and calls Spawn for
 * each one. Update moves and removes the old particles before it emits, so a new one first moves
 * on the next frame. Methods that change the list also refresh live_, the copy of the count that
 * the registered field shows.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {

void ParticleSystem::Awake() {
    world().System<RenderSystem>();
    if (playOnAwake) Play();
}
void ParticleSystem::OnEnable() { world().System<RenderSystem>().Add(*this); }
void ParticleSystem::OnDisable() { world().System<RenderSystem>().Remove(*this); }

// Seeding waits for the first draw, so a `seed` set before then counts and a later change does
// nothing. The added constant matters for seed 0: a xorshift state of zero would stay zero.
float ParticleSystem::Random() {
    if (!seeded_) {
        random_ = uint64_t(uint32_t(seed)) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        seeded_ = true;
    }
    // xorshift64*: plenty for sprites, and the same for the same seed everywhere.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to just under
    // 1.
    return float((random_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1 << 24);
}

void ParticleSystem::Play() {
    playing_ = true;
    // Calling Play again while playing gives another burst.
    Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    live_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the limit are dropped, not saved for later; a count of zero or less emits
    // nothing.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn();
    live_ = liveCount();
}

void ParticleSystem::Spawn() {
    // A direction in the cone around up, spread evenly over the cone's cap.
    const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere. At 25 degrees cosMax is about
    // 0.906, so the cosine falls between 0.906 and 1; at 180 it spans the whole sphere.
    const float cosTheta = 1 - Random() * (1 - cosMax);
    // Rounding could take the difference just below zero, where the root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = Random() * 6.2831853f;
    Vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    // Varies by a fifth either way: 1.5 gives 1.2 to 1.8 seconds. The floor keeps a life positive
    // when `lifetime` is not.
    p.life = std::max(0.01f, lifetime * (0.8f + 0.4f * Random()));
    if (space == ParticleSpace::World) {
        p.position = transform().position();
        // Only world space turns the direction now; in local space WorldPosition applies the
        // object's transform later.
        direction = transform().rotation() * direction;
    } else {
        p.position = Vec3(0);
    }
    // This is the fourth random draw for a particle, after two for direction and one for life.
    // Changing their order changes what a given seed produces.
    p.velocity = direction * startSpeed * (0.75f + 0.5f * Random());
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;  // the game is stopped: so is the dust
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting makes room under maxParticles in the same frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (playing_ && rate > 0) {
        // Whole particles are emitted and the fraction is kept. At rate 10 and 0.016 s a frame,
        // the seventh frame reaches 1.12, emits one and carries 0.12.
        owed_ += rate * dt;
        const int due = int(owed_);
        owed_ -= float(due);
        Emit(due);
    }
    // Needed even after Emit, which is skipped when not playing although particles may have died.
    live_ = liveCount();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return space == ParticleSpace::World ? p.position : Vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1));
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("texture", &ParticleSystem::texture)
        .Field("space", &ParticleSystem::space)
        .Field("seed", &ParticleSystem::seed)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("liveCount", &ParticleSystem::live_)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Emit", &ParticleSystem::Emit)
        .Op("Clear", &ParticleSystem::Clear);
}

GW_REGISTER(ParticleSystem) { ParticleSystem::Describe(type); }

}  // namespace gw
