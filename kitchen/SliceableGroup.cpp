// A produce group: its pieces move apart during the split; its sub-produce is handed over and
// taken away one at a time.
#include "kitchen/SliceableGroup.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "engine/tween/Tween.h"
#include "kitchen/Sliceable.h"

// Moves the parts of a composite produce with tweens that run on after the calls return. During
// the split, Slicer calls SplitGroup with rising indices into pieceProperties; afterwards
// BrindInForSlice and TakeAway work on the separate sliceables list, both looking up their entry
// through SubProduce. Bringing in comes before taking away, because it is what makes the
// sub-produce a root object, which TakeAway relies on.
PP_DEFINE_TYPE(SliceableGroup)

void PieceProperties::Reflect(engine::TypeBuilder<PieceProperties>& t) {
    t.Field<&PieceProperties::piece>("piece")
        .Field<&PieceProperties::normalizedSplittingTime>("normalizedSplittingTime")
        .Field<&PieceProperties::moveDirectionLocal>("moveDirectionLocal")
        .Field<&PieceProperties::displacementLocal>("displacementLocal")
        .Field<&PieceProperties::displacementTime>("displacementTime");
}

void SliceableGroup::Reflect(engine::TypeBuilder<SliceableGroup>& t) {
    t.Field<&SliceableGroup::cuttingStartPos>("cuttingStartPos")
        .Field<&SliceableGroup::totalSplittingTime>("totalSplittingTime")
        .Field<&SliceableGroup::pieceProperties>("pieceProperties")
        .Field<&SliceableGroup::sliceables>("sliceables");
}

// Covers both an index out of range and an empty reference with one warning, in which `operation`
// names the caller. The callers return on null, so their OnComplete is not called then.
Sliceable* SliceableGroup::SubProduce(int index, const char* operation) const {
    if (index < 0 || index >= static_cast<int>(sliceables.size()) ||
        !sliceables[static_cast<std::size_t>(index)]) {
        engine::Log::Warning("{0}.{1}: no sub-produce {2}", name(), operation, index);
        return nullptr;
    }
    return sliceables[static_cast<std::size_t>(index)].get();
}

void SliceableGroup::BrindInForSlice(int index, std::function<void()> OnComplete) {
    Sliceable* s = SubProduce(index, "BrindInForSlice");
    if (!s) return;
    engine::Transform* t = s->transform();
    // A root object: its local and world frames coincide from here on.
    t->SetParent(nullptr);
    // The up direction is taken to world space first, and the turn is then applied on top of the
    // world rotation. If the authored up now points along world x, the sub-produce turns 90
    // degrees about z. The turn happens at once; only the move is tweened.
    const engine::Vector3 up = t->TransformDirection(s->upDirectionLocal);
    t->SetRotation(engine::FromToRotation(up, engine::vec3::up) * t->rotation());
    engine::TweenHandle move = engine::Tween::MoveLocal(t, s->cuttingStartPos, HAND_OVER_DURATION)
                                   .SetEase(engine::Ease::OutCubic);
    if (OnComplete) move.OnComplete(std::move(OnComplete));
}

void SliceableGroup::TakeAway(int index, std::function<void()> OnComplete) {
    Sliceable* s = SubProduce(index, "TakeAway");
    if (!s) return;
    engine::Transform* t = s->transform();
    // Held as a Ref because the object may be gone before the tween ends a second later.
    engine::Ref<engine::GameObject> object(s->gameObject());
    // The authored vector as it stands, from the local position: the sub-produce is a root by
    // now, so the two frames agree.
    engine::Tween::Move(t, t->localPosition() + s->slidingDirectionLocal, HAND_OVER_DURATION)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([object, OnComplete = std::move(OnComplete)] {
            // The callback runs while the sub-produce still exists; the reference is tested only
            // afterwards, in case the callback has removed the object itself.
            if (OnComplete) OnComplete();
            if (object) engine::Destroy(object.get());
        });
}

// The direction is normalized, so displacementLocal is the true length of the move: direction (3,
// 0, 4) with 0.2 shifts the piece by (0.12, 0, 0.16) in its parent's frame. A bad index or an
// empty piece is passed over silently.
void SliceableGroup::SplitGroup(int index) {
    if (index < 0 || index >= static_cast<int>(pieceProperties.size())) return;
    const PieceProperties& r = pieceProperties[static_cast<std::size_t>(index)];
    if (!r.piece) return;
    engine::Transform* t = r.piece->transform();
    engine::Tween::MoveLocal(t, t->localPosition() + engine::Normalized(r.moveDirectionLocal) * r.displacementLocal,
                             r.displacementTime)
        .SetEase(engine::Ease::OutCubic);
}
