// InputManager: recognises one swipe per touch of the primary pointer and raises onSwipe with
// its direction. The swipe distance is defPixCount reference pixels of a 900-pixel-wide
// screen, scaled to the real width at creation. A touch decided as unrecognised logs the
// warning "UnrecognizedInput" and raises nothing.
#pragma once

#include "knife/Gesture.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

enum class Dir : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

class InputManager final : public engine::Component {
    PP_COMPONENT(InputManager, engine::Component)

    static constexpr float defWidth = 900.0f;
    static inline engine::Ref<InputManager> instance;

    float defPixCount = 15.0f;
    engine::Event<Dir> onSwipe;
    float confirmationPixCount = 0.0f;
    std::optional<Gesture> currentGesture;

    static void Reflect(engine::TypeBuilder<InputManager>& t);

    void Awake() override;
    void Update() override;
};
