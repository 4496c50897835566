// Slicer: the slicing knife on the board, one per level (Actions::knife). While a finger is
// held it cuts a single produce stroke by stroke (pitching from its rest pose toward
// postSlicePos, then handing the cut to the produce and tweening back), or splits a produce
// group in one continuous animated cut that releases the group's pieces at authored moments.
// Each routine completes the running action when its work is done.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <string>

namespace engine {
class Animator;
}

class Sliceable;
class SliceableGroup;

class Slicer : public engine::Component {
    PP_COMPONENT(Slicer, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Vector3 preSlicePos{0.0f};   // local position at rest between strokes
    engine::Vector3 preSliceAngle{0.0f}; // local Euler angles at rest, degrees
    float cuttingAngle = 20.0f;          // degrees of pitch about the knife's right axis per stroke
    engine::Vector3 postSlicePos{0.0f};  // local position a stroke moves toward
    engine::Ref<engine::Animator> animator; // the group-split animation; disabled at creation
    std::string progressParam = "PROGRESS"; // the animator's float that follows a group's split

    // -- State ---------------------------------------------------------------------------------
    engine::RoutineHandle slicingRoutine; // the slicing routine started last, if any
    int strokes = 0;            // strokes finished in this level (for the moment pictures)
    float splitProgress = -1.0f; // the running group split's progress, -1 when none runs

    // Cuts `sliceable` stroke by stroke; the action completes 0.3 s after the last cut. A missing
    // produce ends at once and the action never completes.
    void StartSlicing(Sliceable* sliceable);
    // Splits `sliceableGroup`, firing the trigger `animKey` first (none for ""); the action
    // completes in the frame after the split's progress reaches 1.
    void StartSlicing(SliceableGroup* sliceableGroup, const std::string& animKey);
    // Stops the routine started last.
    void StopSlice();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<Slicer>& t);

    static constexpr float SLICED_WAIT = 0.3f; // last cut to the action's completion

private:
    engine::Routine SliceRoutine(engine::Ref<Sliceable> sliceable);
    engine::Routine SplitRoutine(engine::Ref<SliceableGroup> group, std::string animKey);
};
