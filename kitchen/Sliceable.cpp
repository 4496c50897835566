// A produce on the board: one cut per finished stroke, the parts handed to physics, and the
// touch-driven self-decoration. The dropping onto a plate is in SliceableDrop.cpp.
#include "kitchen/Sliceable.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tween.h"
#include "kitchen/TouchGate.h"
#include "knife/LevelDriverLink.h"
#include "shell/GameSound.h"

// Cuts a produce by walking slicedPart along the parts list. Slicer calls ShiftWhileCutting at the
// end of each stroke; that call turns child parts into rigid bodies through AddPhysicsToPart,
// tweens the whole produce onward and finally sets sliced_, the flag Slicer tests to stop.
// Decorate is a separate path that leaves the cutting state alone: it moves the produce by
// accumulated touch time and reports to LevelDriverLink itself, whereas after cutting that report
// comes from Slicer.
PP_DEFINE_TYPE(Sliceable)

void Sliceable::Reflect(engine::TypeBuilder<Sliceable>& t) {
    t.Field<&Sliceable::parts>("parts")
        .Field<&Sliceable::sliceThickness>("sliceThickness")
        .Field<&Sliceable::sliceThroughTime>("sliceThroughTime")
        .Field<&Sliceable::shiftingInterval>("shiftingInterval")
        .Field<&Sliceable::slidingDirectionLocal>("slidingDirectionLocal")
        .Field<&Sliceable::cuttingStartPos>("cuttingStartPos")
        .Field<&Sliceable::upDirectionLocal>("upDirectionLocal")
        .Field<&Sliceable::slicesToUseForCutting>("slicesToUseForCutting")
        .Field<&Sliceable::sliceCurve>("sliceCurve")
        .Field<&Sliceable::sliceRadius>("sliceRadius")
        .Field<&Sliceable::dropInterval>("dropInterval")
        .Field<&Sliceable::g>("g")
        .Field<&Sliceable::plateLayer>("plateLayer")
        .Field<&Sliceable::platePointLocalEulers>("platePointLocalEulers")
        .Field<&Sliceable::inclineSliceAfterLand>("inclineSliceAfterLand")
        .Field<&Sliceable::animator>("animator")
        .Field<&Sliceable::decorationDuration>("decorationDuration")
        .Field<&Sliceable::decorationCurve>("decorationCurve")
        .Field<&Sliceable::decorationEndPos>("decorationEndPos");
}

// ============================================================================================
// Cutting
// ============================================================================================

void Sliceable::ShiftWhileCutting() {
    // Normalized, so that sliceThickness alone sets the length of the slide and the push has the
    // same strength for any authored length: (2, 0, 0) and (1, 0, 0) act alike.
    const engine::Vector3 d = engine::Normalized(transform()->TransformDirection(slidingDirectionLocal));
    const auto partAt = [this](std::int32_t index) -> engine::GameObject* {
        if (index < 0 || index >= static_cast<std::int32_t>(parts.size())) return nullptr;
        return parts[static_cast<std::size_t>(index)].get();
    };

    if (engine::GameObject* cut = partAt(slicedPart)) AddPhysicsToPart(*cut, d, true);
    GameSound::SliceChop();
    ++slicedPart;
    // With three parts and slicesToUseForCutting = 3, the first call pushes part 0 and holds part
    // 1; the second pushes part 1, reaches index 2, which is the last, and sends it off along -d.
    const auto last = static_cast<std::int32_t>(parts.size()) - 1;
    if (engine::GameObject* next = partAt(slicedPart)) {
        // The end piece falls away the other way; any other part is held until its own cut.
        if (slicedPart == last) AddPhysicsToPart(*next, -d, true);
        else AddPhysicsToPart(*next, d, false);
    }

    // Ends a slide that is still running, so that two tweens do not drive the same transform. The
    // new target is measured from where the produce stands now.
    engine::Tween::Kill(gameObject());
    engine::Tween::Move(transform(), transform()->position() + d * sliceThickness, shiftingInterval);

    // slicedPart now equals the number of cuts made. Slicer reads sliced() right after this call,
    // so the flag is set here and not when the slide ends.
    if (slicedPart == slicesToUseForCutting - 1) sliced_ = true;
}

void Sliceable::AddPhysicsToPart(engine::GameObject& part, const engine::Vector3& direction,
                                 bool move) {
    // A held part comes through here twice, first to be held and then to be pushed at its own cut,
    // so an existing body is reused.
    auto* body = part.GetComponent<engine::Rigidbody>();
    if (!body) body = part.AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    if (move) {
        // Has to come before the impulses, since a kinematic body does not react to forces.
        body->SetKinematic(false);
        body->AddForce(direction, engine::ForceMode::Impulse);
        body->AddTorque(direction, engine::ForceMode::Impulse);
    } else {
        body->SetKinematic(true);
    }
    // A held part that is pushed later already has its collider.
    if (part.GetComponent<engine::MeshCollider>()) return;
    auto* collider = part.AddComponent<engine::MeshCollider>();
    collider->SetConvex(true);
    if (const auto* filter = part.GetComponent<engine::MeshFilter>())
        collider->SetSharedMesh(filter->sharedMesh());
}

// ============================================================================================
// Self-decoration
// ============================================================================================

void Sliceable::DecorateSliceable() {
    StartRoutine(Decorate());
}

engine::Routine Sliceable::Decorate() {
    if (animator) animator->SetTrigger(DECORATE_TRIGGER);
    float q = 0.0f;
    float touchTime = 0.0f;
    const engine::Vector3 start = transform()->position();
    while (q < 1.0f) {
        // Lifting the finger pauses the decoration without losing progress. With
        // decorationDuration = 2, half a second of touch gives q = 0.25, a quarter of the way on a
        // linear curve.
        if (TouchGate()) {
            touchTime += engine::Time::deltaTime();
            q = engine::Clamp01(touchTime / decorationDuration);
            const float shaped = decorationCurve.Evaluate(q);
            if (animator) animator->SetFloat(PROGRESS_PARAM, shaped);
            // Worked out from the fixed start, so no error builds up over the frames. The clamp
            // keeps a curve that overshoots 1 from carrying the produce past decorationEndPos.
            transform()->SetPosition(start + (decorationEndPos - start) * engine::Clamp01(shaped));
        }
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(SEND_OFF_WAIT);
    LevelDriverLink::ActionCompleted();
}
