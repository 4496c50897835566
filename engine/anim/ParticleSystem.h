// ParticleSystem: a CPU-simulated particle effect (the level's confetti, the coin counter's
// sparkle). The renderer draws the live particles as camera-facing quads; this component
// only simulates them, in its Update pass on game time.
//
// Emission: `bursts` (count at a time of the cycle) and `rateOverTime` (particles per
// second) while the system plays, over cycles of `duration` seconds, repeated when `loop`.
// Particles start at the system's origin (or at random inside a sphere of `shapeRadius`)
// and fly along directions spread uniformly over a cone of half angle `shapeAngle` degrees
// about the system's +Z (90: a hemisphere, 180: every direction), at `startSpeed`. Each
// particle draws its lifetime, speed, size, rotation and spin from the ranges and its colour
// from `startColors`, through engine::Random, so a seed gives the same particles. Gravity is
// a world-space acceleration, integrated exactly per frame (position += v dt + g dt^2 / 2),
// so positions do not depend on the frame rate. Colour and size over life multiply the
// start values at age / lifetime.
//
// A frame first ages and moves the particles it already has (removing those whose age
// reached their lifetime), then emits what is due in the frame's time span [t, t + dt) of
// the cycle; new particles start at age 0. Emission beyond `maxParticles` is dropped.
//
// Play starts emitting from cycle time 0 (with `playOnAwake`, when the component is
// enabled); it does nothing while the system emits. Stop ends emission at once (isPlaying
// turns false) and leaves live particles to finish their lives, or removes them with clear.
// A system that is not looping stops by itself once its cycle is over and its last particle
// has died. Disabling the component (or deactivating its object) stops and clears it.
#pragma once

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

#include <span>
#include <vector>

namespace engine {

// A random value between min and max (both included); min == max draws nothing.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    float Draw() const;
    static void Reflect(TypeBuilder<FloatRange>& t);
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle, in [0, duration)
    int count = 10;

    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

// Authored as its integer value (0 local, 1 world), as every enumeration.
enum class ParticleSpace { Local = 0, World = 1 };

struct Particle {
    // What the renderer draws. Position in the simulation space (local: the system's own
    // space; see ParticleSystem::WorldPosition), size in world units (quad edge), rotation in
    // degrees about the view axis.
    Vector3 position{0.0f};
    float size = 1.0f;
    Color color;
    float rotation = 0.0f;

    // Simulation state.
    Vector3 velocity{0.0f};
    float age = 0.0f; // seconds
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor;
    float angularVelocity = 0.0f; // degrees per second
};

class ParticleSystem : public Component {
    PP_COMPONENT(ParticleSystem, Component)

    // -- Authored fields ---------------------------------------------------------------------
    float duration = 5.0f; // seconds of one emission cycle (at least MIN_DURATION)
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5.0f, 5.0f}; // seconds
    FloatRange startSpeed{5.0f, 5.0f};    // units per second
    FloatRange startSize{1.0f, 1.0f};
    FloatRange startRotation{0.0f, 0.0f};   // degrees
    FloatRange angularVelocity{0.0f, 0.0f}; // degrees per second
    std::vector<Color> startColors;         // one is drawn per particle; empty: white
    Vector3 gravity{0.0f};                  // world units per second squared
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f; // degrees, 0..180
    float shapeRadius = 0.0f;
    AnimationCurve sizeOverLifetime; // factor over age / lifetime; no keys: 1
    Gradient colorOverLifetime;      // factor over age / lifetime; no keys: white

    static constexpr float MIN_DURATION = 0.01f;

    // -- Control -----------------------------------------------------------------------------
    void Play();
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, whether or not the system plays.
    void Emit(int count);

    // From Play until Stop, or, without loop, until the cycle is over and no particle is left.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Seconds into the current emission cycle.
    float time() const { return time_; }
    int particleCount() const { return int(particles_.size()); }
    // The live particles, oldest first. Valid until the next Update or control call.
    std::span<const Particle> particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Simulate(float dt);
    void Advance(float dt);
    void RunEmission(float dt);
    void EmitBursts(float from, float to);
    void Spawn();
    void UpdateLook(Particle& p) const;
    void ShowParticles();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f; // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace engine
