// Sliceable: one produce made of pre-cut parts. On the board the slicing knife cuts one part
// per stroke: the cut part is handed to the physics engine and pushed away, the produce slides
// on by one slice thickness, and after slicesToUseForCutting - 1 cuts the produce is sliced. A
// produce can also play a self-decoration animation while a finger is held (the tomato roll),
// and a produce hanging above a plate zone drops its parts one by one onto the zone's slots.
//
// The parts are the produce's own child objects, in cutting order (part 0 first, the last one
// the end piece). Every touch-driven step advances only in frames in which the screen is held;
// without a touch it asks for the prompt "TOUCH SCREEN TO INTERACT".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
}

class PlateZone;

class Sliceable : public engine::Component {
    PP_COMPONENT(Sliceable, engine::Component)

    // -- Authored: the board -------------------------------------------------------------------
    // The pre-cut parts in cutting order; the last is the end piece. Dropping onto a plate may
    // lengthen the list with copies.
    std::vector<engine::Ref<engine::GameObject>> parts;
    float sliceThickness = 0.1f;    // scene units the produce slides per cut
    float sliceThroughTime = 0.5f;  // touch seconds per knife stroke
    float shiftingInterval = 0.25f; // seconds of the slide, of the knife's return, and the pause
    engine::Vector3 slidingDirectionLocal{1.0f, 0.0f, 0.0f}; // toward the knife, produce frame
    engine::Vector3 cuttingStartPos{0.0f};                   // local position on the board
    engine::Vector3 upDirectionLocal{0.0f, 1.0f, 0.0f}; // up when laid down as a group's part
    std::int32_t slicesToUseForCutting = 2; // pieces it ends in: sliced after this - 1 cuts
    engine::AnimationCurve sliceCurve =     // stroke progress -> the knife's rotation blend
        engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // -- Authored: the plate -------------------------------------------------------------------
    float sliceRadius = 0.2f;  // room one slice takes along a zone's circle
    float dropInterval = 0.2f; // seconds between two drops
    float g = 9.8f;            // gravity for timing a slice's fall
    std::uint32_t plateLayer = 0xFFFFFFFFu;     // the plate's layers, for the landing ray
    engine::Vector3 platePointLocalEulers{0.0f}; // a landed slice's turn on its slot; 0 keeps it
    bool inclineSliceAfterLand = true;

    // -- Authored: self-decoration -------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    float decorationDuration = 2.0f; // touch seconds
    engine::AnimationCurve decorationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 decorationEndPos{0.0f}; // world position reached at the end

    // -- State ---------------------------------------------------------------------------------
    std::int32_t slicedPart = 0; // index of the next part to cut

    static constexpr float SEND_OFF_WAIT = 0.3f; // last stroke or decoration to ActionCompleted
    static constexpr const char* DECORATE_TRIGGER = "DECORATE";
    static constexpr const char* PROGRESS_PARAM = "PROGRESS";

    bool sliced() const { return sliced_; }

    // One cut: the part under the blade is pushed off along the slide, the next part becomes a
    // held physics body (or the end piece is pushed the other way), the produce slides on.
    void ShiftWhileCutting();
    // Hands `part` to physics: frozen along world z; pushed along `direction` (impulse and
    // torque) when `move`, held kinematic otherwise; with a convex collider.
    static void AddPhysicsToPart(engine::GameObject& part, const engine::Vector3& direction,
                                 bool move);
    // Starts the touch-driven self-decoration; the action completes 0.3 s after it ends.
    void DecorateSliceable();
    // Drops this produce's parts, one per free slot, onto `plateZone` while the screen is held.
    void DropSlices(PlateZone& plateZone);

    // Tests: how many parts have been dropped onto the zone and how many have landed.
    int droppedCount() const { return dropped_; }
    int landedCount() const { return landed_; }

    static void Reflect(engine::TypeBuilder<Sliceable>& t);

private:
    engine::Routine Decorate();
    engine::Routine DropRoutine(engine::Ref<PlateZone> zone);
    void PadParts(int count);

    bool sliced_ = false;
    int dropped_ = 0;
    int landed_ = 0;
};
