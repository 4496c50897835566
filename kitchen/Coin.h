// Coin: one coin of the burst that flies from the plate to the coin counter. It circles a
// centre that travels from its start to the target, the circle shrinking as the flight
// progresses, spinning about its own up axis. On arrival it pulses the counter's icon (unless
// the icon is still animating) and the first coin of the level pays the level's reward.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

class Coin : public engine::Component {
    PP_COMPONENT(Coin, engine::Component)

    // -- Authored on the coin template ---------------------------------------------------------
    float flyDuration = 1.0f;            // seconds
    float rotationSpeed_Axial = 720.0f;  // degrees per second about the coin's up axis
    float rotationSpeed_Radial = 360.0f; // degrees per second about the flight direction
    // Shapes the vertical part of the flight, over [0, 1] of the progress.
    engine::AnimationCurve flightDirectionCurve =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Shapes the flight's progress over [0, 1] of its time; the coin lands when it reaches 1.
    engine::AnimationCurve flightProgressionCurve =
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // -- Set by Init ---------------------------------------------------------------------------
    engine::Vector3 origin{0.0f}; // the moving centre the coin circles
    engine::Vector3 target{0.0f}; // the world point it flies to
    float startRadius = 0.0f;
    float currentRadius = 0.0f;

    static constexpr int LEVEL_REWARD = 1000; // paid by the level's first coin to land
    static constexpr float ICON_PULSE_PEAK = 1.15f;
    static constexpr float ICON_PULSE_DURATION = 0.1f;

    // Places the coin on its circle: `angle` degrees from world right towards world forward,
    // `startRadius` from `origin`. Called right after the coin is made, before it starts.
    void Init(const engine::Vector3& origin, float angle, float startRadius,
              const engine::Vector3& target);

    void Start() override;

    static void Reflect(engine::TypeBuilder<Coin>& t);

private:
    engine::Routine Fly();
    // One frame of the flight towards the centre `next`, turning about the flight `direction`.
    void Advance(float progress, const engine::Vector3& next, const engine::Vector3& direction);
    void Arrive();
};
