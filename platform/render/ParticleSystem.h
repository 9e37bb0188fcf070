// ParticleSystem: dust, smoke and splashes as camera-facing soft sprites. Particles are
// emitted at a steady rate and in bursts from the object's position, each with a speed
// in a cone around the object's up (+y), a lifetime, gravity, and a size and colour that
// go from their start to their end value over that life. It runs on the game clock (at
// time scale 0 nothing moves, is born or dies) and draws from the same random numbers
// for the same seed. In world space particles stay where they were born when the object
// moves on (dust behind a tyre); in local space they move with it (exhaust on a pipe).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace gw {

enum class ParticleSpace { World, Local };

inline constexpr EnumName<ParticleSpace> kParticleSpaceNames[] = {
    {"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}};

template <>
struct FieldTraits<ParticleSpace> : NamedEnumTraits<ParticleSpace, kParticleSpaceNames> {};

class ParticleSystem : public Component {
    GW_TYPE(ParticleSystem)
public:
    float rate = 10;              // particles a second while emitting
    int burst = 0;                // particles at once when it starts playing
    float lifetime = 1.5f;        // seconds
    float startSpeed = 2;         // metres a second
    float coneAngle = 25;         // degrees from the object's up
    float gravity = 0;            // metres a second squared, downwards (negative: rises)
    float startSize = 0.4f;       // metres across
    float endSize = 1.2f;
    Color startColor{0.7f, 0.6f, 0.45f, 0.8f};
    Color endColor{0.7f, 0.6f, 0.45f, 0.0f};
    Ref<Texture> texture;         // empty: a soft round spot
    ParticleSpace space = ParticleSpace::World;
    int seed = 1;
    int maxParticles = 500;       // no more live at once
    bool playOnAwake = true;

    struct Particle {
        Vec3 position;  // in world or object space, as `space` says
        Vec3 velocity;
        float age = 0;
        float life = 1;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts emitting (with the burst).
    void Play();
    /// Stops emitting; live particles live out their lives.
    void Stop();
    /// Emits `count` particles now (a dump of earth, a splash).
    void Emit(int count);
    /// Removes every live particle.
    void Clear();
    bool isPlaying() const { return playing_; }
    int liveCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's place in the world now.
    Vec3 WorldPosition(const Particle& p) const;
    /// The registered fields and operations (it reads the dump's private live count).
    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    friend class RenderSystem;
    float Random();  // 0 .. 1, from the seed
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float owed_ = 0;  // emissions carried to the next frame
    uint64_t random_ = 0;
    bool seeded_ = false;
    ReadOnly<int> live_;  // liveCount() for dumps
    size_t renderSlot_ = 0;
};

}  // namespace gw
