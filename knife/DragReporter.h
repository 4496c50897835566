// DragReporter: follows each touch of the primary pointer as a Drag and reports, every frame,
// the drag (or its absence), its total and per-frame movement once confirmed (defPixCount
// reference pixels of an 1800-pixel-tall screen, scaled to the real height at start), taps
// (a release before confirmation), and whether the player is idle: idleTimeLimit seconds with
// no pointer at all. A fast turn by more than angleBreak_degrees starts a new segment at the
// turning point from the next frame on.
#pragma once

#include "knife/Drag.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <optional>

class DragReporter final : public engine::Component {
    PP_COMPONENT(DragReporter, engine::Component)

    static constexpr float defHeight = 1800.0f;
    static inline engine::Ref<DragReporter> instance;
    // Raised when idleFlag changes, by any reporter.
    static inline engine::Event<bool> onIdleFlagChanged;

    float defPixCount = 15.0f;
    float angleBreak_degrees = 0.0f;
    float idleTimeLimit = 3.0f;
    engine::Event<const Drag&> onDrag;
    engine::Event<> onNoDrag;
    engine::Event<engine::Vector2> onDrag_Total;
    engine::Event<engine::Vector2> onDrag_Incremental;
    engine::Event<engine::Vector3> onTap;
    float minimalPixelCount = 0.0f;
    std::optional<Drag> currentDrag;
    bool idleFlag = true;
    float idleTime = 3.0f;

    static void Reflect(engine::TypeBuilder<DragReporter>& t);

    void Start() override;
    void Update() override;

    // Tests only: no instance, no idle listeners.
    static void ResetForTests();

private:
    void SetIdle(bool idle);
};
