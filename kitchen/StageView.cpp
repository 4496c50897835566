// A change of stage: the camera's flight and the objects put away.
#include "kitchen/StageView.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "kitchen/CamController.h"
#include "kitchen/LevelManager.h"

// Start puts away the `hide` objects and then either hands the flight to the level's CamController
// or goes straight to Arrived, which puts away `hideOnArrival`. The second list is therefore dealt
// with even when no camera moves.
PP_DEFINE_TYPE(StageView)

void StageView::Reflect(engine::TypeBuilder<StageView>& t) {
    t.Field<&StageView::moveCamera>("moveCamera")
        .Field<&StageView::duration>("duration")
        .Field<&StageView::hide>("hide")
        .Field<&StageView::hideOnArrival>("hideOnArrival");
}

namespace {
void Deactivate(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const engine::Ref<engine::GameObject>& object : objects)
        if (object) object->SetActive(false);
}
} // namespace

void StageView::Start() {
    Deactivate(hide);
    LevelManager* level = LevelManager::Instance.get();
    CamController* cam = level ? level->camController.get() : nullptr;
    if (!moveCamera || !cam) return Arrived();
    // The flight ends later, when this object may be gone, so the callback holds a Ref and tests
    // it instead of capturing a plain `this`.
    engine::Ref<StageView> self(this);
    cam->CamTransition(transform()->position(), transform()->rotation(), duration, engine::Ease::InOutCubic,
                       engine::Ease::InOutCubic, [self] {
                           if (self) self->Arrived();
                       });
}

void StageView::Arrived() {
    Deactivate(hideOnArrival);
}
