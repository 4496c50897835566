// The slicing knife's two routines: stroke by stroke through a single produce, and one
// continuous split of a produce group.
#include "kitchen/Slicer.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Tween.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"
#include "kitchen/TouchGate.h"
#include "knife/LevelDriverLink.h"

#include <cmath>
#include <numbers>

// Drives the knife with one of two routines, both advancing only in frames where TouchGate()
// passes. SliceRoutine poses the transform itself and calls the produce's ShiftWhileCutting after
// each stroke until sliced() is true; SplitRoutine leaves the motion to the animator, feeds it the
// progress and releases the group's pieces by index. The handle in slicingRoutine is shared by
// both, and each clears it through StopSlice before reporting ActionCompleted.
PP_DEFINE_TYPE(Slicer)

void Slicer::Reflect(engine::TypeBuilder<Slicer>& t) {
    t.Field<&Slicer::preSlicePos>("preSlicePos")
        .Field<&Slicer::preSliceAngle>("preSliceAngle")
        .Field<&Slicer::cuttingAngle>("cuttingAngle")
        .Field<&Slicer::postSlicePos>("postSlicePos")
        .Field<&Slicer::animator>("animator")
        .Field<&Slicer::progressParam>("progressParam");
}

void Slicer::Awake() {
    if (animator) animator->SetEnabled(false);
}

void Slicer::StartSlicing(Sliceable* sliceable) {
    slicingRoutine = StartRoutine(SliceRoutine(engine::Ref<Sliceable>(sliceable)));
}

// The routine takes its own copy of animKey, since the caller's string may be gone while the
// routine is still alive.
void Slicer::StartSlicing(SliceableGroup* sliceableGroup, const std::string& animKey) {
    slicingRoutine = StartRoutine(SplitRoutine(engine::Ref<SliceableGroup>(sliceableGroup), animKey));
}

// Clearing the handle makes a second call do nothing.
void Slicer::StopSlice() {
    if (!slicingRoutine) return;
    StopRoutine(slicingRoutine);
    slicingRoutine = {};
}

engine::Routine Slicer::SliceRoutine(engine::Ref<Sliceable> sliceable) {
    if (!sliceable) co_return;
    engine::Transform* t = transform();
    t->SetLocalEulerAngles(preSliceAngle);
    const engine::Quaternion r0 = t->localRotation();
    // The stroke pitches the knife about its right axis: forward turns toward down.
    const float a = cuttingAngle * std::numbers::pi_v<float> / 180.0f;
    const engine::Vector3 f = t->forward();
    const engine::Vector3 u = t->up();
    const engine::Quaternion r1 = engine::LookRotation(std::cos(a) * f - std::sin(a) * u,
                                                       std::cos(a) * u + std::sin(a) * f);
    while (true) {
        float p = 0.0f;
        while (p < 1.0f) {
            // With sliceThroughTime = 0.5 and frames of 0.02 s, each held frame adds 0.04, so a
            // stroke takes about 25 of them.
            if (TouchGate()) {
                p = engine::Clamp01(p + engine::Time::deltaTime() / sliceable->sliceThroughTime);
                t->SetLocalRotation(engine::Lerp(r0, r1, engine::Clamp01(sliceable->sliceCurve.Evaluate(p))));
                // From wherever the knife now is: it closes in on postSlicePos, reaching it at p = 1.
                const engine::Vector3 at = t->localPosition();
                // The fraction applies to the distance still left, so the approach is faster than
                // linear: with p = 0.25, 0.5, 0.75, 1, the remainder goes 0.75, 0.375, 0.09, 0.
                t->SetLocalPosition(at + (postSlicePos - at) * p);
            }
            co_await engine::NextFrame();
            // The produce can vanish during any wait, so it is tested again before its next use.
            if (!sliceable) co_return;
        }
        // Comes before the sliced() test below, because this call is what sets that flag.
        sliceable->ShiftWhileCutting();
        ++strokes;
        engine::Tween::RotateLocal(t, preSliceAngle, sliceable->shiftingInterval);
        engine::Tween::MoveLocal(t, preSlicePos, sliceable->shiftingInterval);
        if (sliceable->sliced()) {
            co_await engine::WaitForSeconds(SLICED_WAIT);
            // Done before ActionCompleted: the other way round, it would stop a slicing that the
            // completion had just started.
            StopSlice();
            LevelDriverLink::ActionCompleted();
            co_return;
        }
        // Lasts as long as the two return tweens, so the next stroke does not write the pose while
        // they still do.
        co_await engine::WaitForSeconds(sliceable->shiftingInterval);
        co_await engine::NextFrame();
        if (!sliceable) co_return;
    }
}

engine::Routine Slicer::SplitRoutine(engine::Ref<SliceableGroup> group, std::string animKey) {
    if (!group) co_return;
    float touchTime = 0.0f;
    float p = 0.0f;
    std::size_t released = 0;
    if (animator) {
        animator->SetEnabled(true);
        if (!animKey.empty()) animator->SetTrigger(animKey);
    }
    // With totalSplittingTime = 2, a piece set to 0.5 is released after one second of touch.
    // `released` only moves forward, so a piece waits for those listed before it, even if its own
    // moment has passed.
    while (p < 1.0f) {
        if (TouchGate()) {
            touchTime += engine::Time::deltaTime();
            p = engine::Clamp01(touchTime / group->totalSplittingTime);
            splitProgress = p;
            if (animator) animator->SetFloat(progressParam, p);
            // One piece a frame at most: thresholds crossed together release in turn.
            if (released < group->pieceProperties.size() &&
                p >= group->pieceProperties[released].normalizedSplittingTime) {
                group->SplitGroup(static_cast<int>(released));
                ++released;
            }
        }
        co_await engine::NextFrame();
        if (!group) co_return;
    }
    // Gives the knife's animator back the disabled state that Awake set.
    if (animator) animator->SetEnabled(false);
    splitProgress = -1.0f;
    StopSlice();
    LevelDriverLink::ActionCompleted();
}
