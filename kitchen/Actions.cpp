// The level scripts' shared references and the building blocks of their steps.
#include "kitchen/Actions.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "kitchen/CamController.h"
#include "kitchen/LevelManager.h"
#include "kitchen/Plate.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"
#include "kitchen/Slicer.h"
#include "knife/LevelDriverLink.h"

// Stages a level's steps as tweens whose completion callbacks start what follows: incoming produce
// slides to its cutting position and is then passed to the knife, while outgoing produce is
// destroyed once its slide ends. The callbacks run later than the method that set them up, so they
// capture Refs by value and test them instead of keeping raw pointers. Of the steps here, only
// BringPlateIn reports the action as completed, when the plate arrives.
PP_DEFINE_TYPE(Actions)

void Actions::Reflect(engine::TypeBuilder<Actions>& t) {
    t.Field<&Actions::knife>("knife")
        .Field<&Actions::plate>("plate")
        .Field<&Actions::cuttingBoard>("cuttingBoard");
}

namespace {

// A local tween that takes its object away for good.
void TweenAwayAndDestroy(engine::GameObject* object, const engine::Vector3& to) {
    engine::Ref<engine::GameObject> ref(object);
    engine::Tween::MoveLocal(object->transform(), to, Actions::STEP_DURATION)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([ref] {
            // The object may have been destroyed by something else during the slide, so the Ref is
            // tested first.
            if (ref) engine::Destroy(ref.get());
        });
}

} // namespace

void Actions::BringIn(engine::GameObject* produce, const engine::Vector3& cuttingStartPos,
                      std::function<void()> then) {
    // Activated before the tween so that the slide itself is seen. The cutting position is in the
    // parent's space, since MoveLocal drives the local position.
    produce->SetActive(true);
    engine::Tween::MoveLocal(produce->transform(), cuttingStartPos, STEP_DURATION)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete(std::move(then));
}

void Actions::BringInAndSlice(Sliceable* produce) {
    if (!produce) {
        engine::Log::Warning("{0}: no produce to bring in", name());
        return;
    }
    engine::Ref<Sliceable> target(produce);
    // The callback captures copies of the knife and produce references, not the script, so it does
    // not depend on the script still being there.
    BringIn(produce->gameObject(), produce->cuttingStartPos, [slicer = knife, target] {
        if (slicer) slicer->StartSlicing(target.get());
    });
}

void Actions::BringInAndSplit(SliceableGroup* group, const std::string& animKey) {
    if (!group) {
        engine::Log::Warning("{0}: no produce group to bring in", name());
        return;
    }
    engine::Ref<SliceableGroup> target(group);
    BringIn(group->gameObject(), group->cuttingStartPos, [slicer = knife, target, animKey] {
        if (slicer) slicer->StartSlicing(target.get(), animKey);
    });
}

void Actions::SendAway(Sliceable* produce, SendOff form) {
    if (!produce) return;
    engine::Transform* t = produce->transform();
    // Left is the default and the other forms replace it. For a slide of (0, 0, 1) on produce
    // turned 90 degrees about y, Turned gives (5, 0, 0), AsAuthored (0, 0, 5) and Left (-5, 0, 0).
    // The authored direction is not normalised, so a longer one sends the produce farther.
    engine::Vector3 offset{-SEND_OFF_DISTANCE, 0.0f, 0.0f};
    if (form == SendOff::Turned) offset = SEND_OFF_DISTANCE * t->TransformDirection(produce->slidingDirectionLocal);
    if (form == SendOff::AsAuthored) offset = SEND_OFF_DISTANCE * produce->slidingDirectionLocal;
    TweenAwayAndDestroy(produce->gameObject(), t->localPosition() + offset);
}

void Actions::SendAway(SliceableGroup* group) {
    if (!group) return;
    TweenAwayAndDestroy(group->gameObject(),
                        group->transform()->localPosition() - engine::Vector3(SEND_OFF_DISTANCE, 0.0f, 0.0f));
}

void Actions::HandOver(SliceableGroup* group, int index) {
    if (!group) return;
    engine::Ref<SliceableGroup> target(group);
    group->BrindInForSlice(index, [slicer = knife, target, index] {
        if (!target || !slicer) return;
        // The index is checked when the callback runs, against the list as it is then. A negative
        // index becomes a huge unsigned value and fails the same test.
        const auto i = static_cast<std::size_t>(index);
        if (i < target->sliceables.size()) slicer->StartSlicing(target->sliceables[i].get());
    });
}

void Actions::ClearGroup(SliceableGroup* group, int index) {
    if (!group) return;
    group->TakeAway(index);
    // The handed-over sub-produce is a root object by now and leaves on its own tween.
    engine::Destroy(group->gameObject());
}

void Actions::BringPlateIn(engine::Transform* plateFocusCam) {
    if (knife) {
        engine::Transform* k = knife->transform();
        engine::Tween::MoveLocal(k, k->localPosition() - engine::Vector3(SEND_OFF_DISTANCE, 0.0f, 0.0f), STEP_DURATION);
    }
    if (cuttingBoard) {
        engine::Transform* b = cuttingBoard->transform();
        engine::Tween::MoveLocal(b, b->localPosition() - engine::Vector3(SEND_OFF_DISTANCE, 0.0f, 0.0f), STEP_DURATION);
    }
    LevelManager* level = LevelManager::Instance.get();
    // The camera move is optional and gets an empty callback: the plate's tween alone decides when
    // the action completes.
    if (level && level->camController && plateFocusCam)
        level->camController->CamTransition(plateFocusCam->position(), plateFocusCam->rotation(), STEP_DURATION,
                                            engine::Ease::Linear, engine::Ease::Linear, {});
    if (cuttingBoard) {
        engine::Transform* b = cuttingBoard->transform();
        engine::Tween::Move(b, b->position() - engine::Vector3(2.0f * SEND_OFF_DISTANCE, 0.0f, 0.0f), STEP_DURATION);
    }
    if (!plate) {
        engine::Log::Warning("{0}: no plate to bring in", name());
        return;
    }
    engine::Transform* p = plate->transform();
    // World x and z go to 0 and the current height is kept: a plate at (8, 0.5, 2) ends at (0,
    // 0.5, 0).
    engine::Tween::Move(p, {0.0f, p->position().y, 0.0f}, STEP_DURATION)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete([] { LevelDriverLink::ActionCompleted(); });
    plate->Init();
}

void Actions::Decorate() {
    if (!plate) return;
    plate->StartDecoration();
    plate->Rotate();
}
