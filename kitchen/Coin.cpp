// The coin's flight and its landing.
#include "kitchen/Coin.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "kitchen/LevelManager.h"
#include "kitchen/UIManager.h"
#include "shell/GameManager.h"
#include "shell/GameSound.h"

#include <cmath>
#include <numbers>

// Flies a coin on a shrinking circle whose centre travels from the start to the target. Init has
// to set the centre, radius and target before Start launches Fly. Each pass of Fly works out the
// next centre, waits a frame and hands the values to Advance; once the progress reaches 1, Arrive
// removes the coin and pays. The coins share the level's levelCoinAdded flag, which keeps the
// reward to one payment.
PP_DEFINE_TYPE(Coin)

void Coin::Reflect(engine::TypeBuilder<Coin>& t) {
    t.Field<&Coin::flyDuration>("flyDuration")
        .Field<&Coin::rotationSpeed_Axial>("rotationSpeed_Axial")
        .Field<&Coin::rotationSpeed_Radial>("rotationSpeed_Radial")
        .Field<&Coin::flightDirectionCurve>("flightDirectionCurve")
        .Field<&Coin::flightProgressionCurve>("flightProgressionCurve");
}

void Coin::Init(const engine::Vector3& origin_, float angle, float startRadius_,
                const engine::Vector3& target_) {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    const engine::Vector3 onCircle =
        engine::vec3::right * std::cos(radians) + engine::vec3::forward * std::sin(radians);
    // With radius 2, an angle of 0 places the coin 2 units to the right of the origin and 90
    // places it 2 units forward.
    transform()->SetPosition(origin_ + onCircle * startRadius_);
    startRadius = startRadius_;
    currentRadius = startRadius_;
    origin = origin_;
    target = target_;
}

void Coin::Start() {
    StartRoutine(Fly());
}

engine::Routine Coin::Fly() {
    // Copied because Advance overwrites origin with the moving centre; interpolating from origin
    // would compound the steps.
    const engine::Vector3 start = origin;
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine::Time::deltaTime();
        const float p = flightProgressionCurve.Evaluate(engine::Clamp01(elapsed / flyDuration));
        const float a = flightDirectionCurve.Evaluate(p);
        // The centre keeps to the plane z = 0, whatever the depth of the start and the target.
        const engine::Vector3 next(engine::Lerp(start.x, target.x, p),
                                   engine::Lerp(start.y, target.y, a), 0.0f);
        const engine::Vector3 direction = engine::Normalized(next - origin);
        co_await engine::NextFrame();
        Advance(p, next, direction);
        // The curve's value ends the flight, not the elapsed time, so an authored progression
        // curve must reach 1 for the coin to land.
        if (p >= 1.0f) {
            Arrive();
            co_return;
        }
    }
}

void Coin::Advance(float progress, const engine::Vector3& next, const engine::Vector3& direction) {
    // The curve is evaluated at the progress, itself already a value of that curve: the circle
    // shrinks faster than the flight advances when the curve is steep.
    currentRadius =
        startRadius * (1.0f - engine::Clamp01(flightProgressionCurve.Evaluate(progress)));
    origin = next;
    engine::Transform* t = transform();
    // The centre has already moved, so the coin is pulled onto the new circle along its bearing
    // from the new centre before it is turned.
    t->SetPosition(origin + engine::Normalized(t->position() - origin) * currentRadius);
    const float dt = engine::Time::deltaTime();
    t->RotateAround(origin, -direction, rotationSpeed_Radial * dt);
    t->Rotate(t->up(), rotationSpeed_Axial * dt, engine::Space::World);
}

void Coin::Arrive() {
    engine::Destroy(gameObject());
    GameSound::CoinPickup();
    LevelManager* level = LevelManager::Instance.get();
    if (!level) return;
    UIManager* ui = level->uiManager.get();
    // The pulse is started by the condition itself; the particles play only if it reports success.
    if (ui && ui->PulseCoinIcon(ICON_PULSE_PEAK, ICON_PULSE_DURATION) && level->coinAddition_PS)
        level->coinAddition_PS->Play();
    if (level->levelCoinAdded) return;
    level->levelCoinAdded = true;
    // Counted even without a GameManager; the completion card shows this total.
    level->coinsPaid += LEVEL_REWARD;
    if (GameManager* game = GameManager::Instance.get()) game->AddCoin(LEVEL_REWARD);
}
