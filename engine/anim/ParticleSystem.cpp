/*
 * Simulates particles each Update and copies them to the BillboardRenderer on the same object, if
 * there is one. Simulate moves the live particles first and emits afterwards; bursts and the
 * steady rate both go through Emit, which spawns up to the cap. playing_ and emitting_ are
 * separate because a finished cycle can leave particles alive. Advance compacts the list in order
 * and Spawn appends, which keeps particles_ oldest first.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/render/BillboardRenderer.h"

#include "engine/anim/GradientCodec.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine {

PP_DEFINE_TYPE(ParticleSystem)

namespace {

// A direction spread uniformly over the cap of half angle `angleDegrees` about +Z: the
// cosine of the angle from +Z is uniform over [cos(angle), 1].
Vector3 ConeDirection(float angleDegrees) {
    const float maxAngle = Clamp(angleDegrees, 0.0f, 180.0f) * DEG2RAD;
    // Returns before any random draw, so a zero angle uses up no numbers from the sequence.
    if (!(maxAngle > 0.0f)) return vec3::forward;
    // Equal steps of cosine cover equal areas of a sphere; a uniform angle would crowd directions
    // around +Z. At 90 degrees the cosine spans 1 to 0, at 180 degrees 1 to -1.
    const float cosTheta = 1.0f - Random::value() * (1.0f - std::cos(maxAngle));
    const float phi = Random::Range(0.0f, 2.0f * PI);
    // Rounding could push the difference slightly below zero, and the root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

} // namespace

float FloatRange::Draw() const {
    return min == max ? min : Random::Range(min, max);
}

void FloatRange::Reflect(TypeBuilder<FloatRange>& t) {
    t.Field<&FloatRange::min>("min").Field<&FloatRange::max>("max");
}

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field<&ParticleBurst::time>("time").Field<&ParticleBurst::count>("count");
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field<&ParticleSystem::duration>("duration")
        .Field<&ParticleSystem::loop>("loop")
        .Field<&ParticleSystem::playOnAwake>("playOnAwake")
        .Field<&ParticleSystem::startLifetime>("startLifetime")
        .Field<&ParticleSystem::startSpeed>("startSpeed")
        .Field<&ParticleSystem::startSize>("startSize")
        .Field<&ParticleSystem::startRotation>("startRotation")
        .Field<&ParticleSystem::angularVelocity>("angularVelocity")
        .Field<&ParticleSystem::startColors>("startColors")
        .Field<&ParticleSystem::gravity>("gravity")
        .Field<&ParticleSystem::simulationSpace>("simulationSpace")
        .Field<&ParticleSystem::maxParticles>("maxParticles")
        .Field<&ParticleSystem::rateOverTime>("rateOverTime")
        .Field<&ParticleSystem::bursts>("bursts")
        .Field<&ParticleSystem::shapeAngle>("shapeAngle")
        .Field<&ParticleSystem::shapeRadius>("shapeRadius")
        .Field<&ParticleSystem::sizeOverLifetime>("sizeOverLifetime")
        .Field<&ParticleSystem::colorOverLifetime>("colorOverLifetime");
}

// ============================================================================================
// Control
// ============================================================================================

void ParticleSystem::Play() {
    // Tests emitting_, not playing_, so a system whose cycle is over can be started again while
    // its last particles are still alive. Those particles are kept.
    if (emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    // Pushes the empty list to the renderer at once; otherwise the old quads would stay until the
    // next Update.
    ShowParticles();
}

void ParticleSystem::Emit(int count) {
    // The cap is checked before each spawn: with 998 live particles and a maximum of 1000, Emit(5)
    // adds two. A negative count adds none.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        Spawn();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position
                                                   : transform()->TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    ShowParticles();
}

// The renderer draws particles as camera-facing quads through a billboard renderer on the
// same object; without one the system simulates unseen (tests, headless logic).
void ParticleSystem::ShowParticles() {
    auto* quads = GetComponent<BillboardRenderer>();
    if (!quads) return;
    // Positions are copied in the space they were simulated in, so this flag has to follow
    // simulationSpace.
    quads->worldSpace = simulationSpace == ParticleSpace::World;
    quads->billboards.resize(particles_.size());
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        quads->billboards[i] = {p.position, Vector2(p.size), p.rotation, p.color};
    }
}

// ============================================================================================
// Simulation
// ============================================================================================

void ParticleSystem::Simulate(float dt) {
    Advance(dt);
    if (emitting_) RunEmission(dt);
    // Checked after emission, so particles born in the final pass of a cycle still keep the system
    // playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Advance(float dt) {
    if (!(dt > 0.0f)) return;
    // Local particles live in the system's scaled frame, so gravity is converted with scale
    // for their world acceleration to be `gravity`.
    const Vector3 g = simulationSpace == ParticleSpace::World
                          ? gravity
                          : transform()->InverseTransformVector(gravity);
    // Survivors are moved down in place. kept never passes i, so no particle is overwritten before
    // it has been read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // The position must use the velocity from before this step. From rest with g = -10, two
        // steps of 0.1 move -0.05 and then -0.15, the same -0.2 as a single step of 0.2.
        p.position += p.velocity * dt + g * (0.5f * dt * dt);
        p.velocity += g * dt;
        p.rotation += p.angularVelocity * dt;
        UpdateLook(p);
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::RunEmission(float dt) {
    // The lower bound keeps each cycle longer than zero; with a zero duration a looping system
    // would never use up `remaining`.
    const float cycle = std::max(duration, MIN_DURATION);
    float remaining = dt;
    // What is left after reaching a cycle's end may be rounding residue of the subtraction;
    // taking it for time would fire the next cycle's bursts at 0 a frame early.
    constexpr float RESIDUE = 1e-6f;
    while (emitting_ && remaining > RESIDUE) {
        // One pass per cycle the frame touches, so bursts of every cycle fire.
        const bool endsCycle = remaining >= cycle - time_;
        const float step = endsCycle ? cycle - time_ : remaining;
        const float to = endsCycle ? cycle : time_ + step;
        EmitBursts(time_, to);
        // The carry keeps fractions between frames. At 10 per second and 0.016 s frames it grows
        // by 0.16, reaches 1.12 on the seventh frame, emits one particle and keeps 0.12. What is
        // due is deducted even if the cap stops Emit, so dropped particles are not made up later.
        rateCarry_ += std::max(rateOverTime, 0.0f) * step;
        const int due = int(rateCarry_);
        rateCarry_ -= float(due);
        Emit(due);
        remaining -= step;
        time_ = to;
        if (endsCycle) {
            time_ = 0.0f;
            emitting_ = loop;
        }
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    // The span is half open, so a burst on the boundary between two frames fires once, in the
    // later one. `to` never exceeds the cycle, so a burst timed at or after its end does not fire.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Spawn() {
    // The draw order is fixed, so a seed gives the same particles.
    Particle p;
    p.lifetime = startLifetime.Draw();
    const float speed = startSpeed.Draw();
    p.startSize = startSize.Draw();
    p.rotation = startRotation.Draw();
    p.angularVelocity = angularVelocity.Draw();
    if (!startColors.empty())
        p.startColor = startColors[std::size_t(Random::Range(0, int(startColors.size())))];
    const Vector3 offset =
        shapeRadius > 0.0f ? Random::insideUnitSphere() * shapeRadius : Vector3(0.0f);
    const Vector3 direction = ConeDirection(shapeAngle);
    // World particles take the transform once, at birth, and do not follow the system afterwards.
    // Local ones stay in its frame and move with it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    // New particles are shown this frame without passing through Advance, so their look at age 0
    // is set here.
    UpdateLook(p);
    particles_.push_back(p);
}

void ParticleSystem::UpdateLook(Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero. Size and colour are
    // derived from the start values each time, so the factors do not compound over frames.
    const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    p.size = p.startSize * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
    p.color = p.startColor * colorOverLifetime.Evaluate(life);
}

} // namespace engine
