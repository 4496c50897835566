/*
 * Start subscribes to the swipe reader and the drag reporter, whose events only store values and
 * raise counters. LateUpdate then writes the whole text from that stored state, so it shows what
 * was reported during the same frame's updates. OnDestroy undoes every subscription.
 */
#include "knife/GestureReadout.h"

#include "knife/DragReporter.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

PP_DEFINE_TYPE(GestureReadout)

namespace {
const char* DirName(Dir d) {
    switch (d) {
    case Dir::UP: return "UP";
    case Dir::DOWN: return "DOWN";
    case Dir::LEFT: return "LEFT";
    case Dir::RIGHT: return "RIGHT";
    }
    return "?";
}
} // namespace

void GestureReadout::Reflect(engine::TypeBuilder<GestureReadout>& t) {
    t.Field<&GestureReadout::swipes>("swipes").Field<&GestureReadout::drags>("drags").Field<&GestureReadout::readout>("readout");
}

void GestureReadout::Start() {
    if (InputManager* s = swipes.get())
        swipeSub_ = s->onSwipe.Subscribe([this](Dir d) {
            lastSwipe_ = DirName(d);
            ++swipeCount;
        });
    // Either source may be left unset; its part of the text then keeps its starting values.
    if (DragReporter* d = drags.get()) {
        tapSub_ = d->onTap.Subscribe([this](engine::Vector3 p) {
            lastTap_ = p;
            ++tapCount;
        });
        // Nothing clears these when a drag ends, so the last total and step stay on screen until
        // the next drag.
        totalSub_ = d->onDrag_Total.Subscribe([this](engine::Vector2 v) { total_ = v; });
        incSub_ = d->onDrag_Incremental.Subscribe([this](engine::Vector2 v) { increment_ = v; });
        dragSub_ = d->onDrag.Subscribe([this](const Drag& drag) {
            // onDrag comes every frame, so a new segment is recognised by its changed origin.
            // lastOrigin_ starts at (-1, -1), which lets a first drag from (0, 0) count; a segment
            // starting exactly where the previous one did is not counted.
            if (drag.GetDragOrigin() != lastOrigin_) ++segmentCount;
            lastOrigin_ = drag.GetDragOrigin();
        });
    }
    // This event is static, shared by all reporters, so it is heard even when drags is unset.
    idleSub_ = DragReporter::onIdleFlagChanged.Subscribe([this](bool idle) { idle_ = idle; });
}

void GestureReadout::OnDestroy() {
    // The handlers capture this, so they must be gone before the component is; a source that no
    // longer resolves is skipped.
    if (InputManager* s = swipes.get()) s->onSwipe.Unsubscribe(swipeSub_);
    if (DragReporter* d = drags.get()) {
        d->onTap.Unsubscribe(tapSub_);
        d->onDrag_Total.Unsubscribe(totalSub_);
        d->onDrag_Incremental.Unsubscribe(incSub_);
        d->onDrag.Unsubscribe(dragSub_);
    }
    DragReporter::onIdleFlagChanged.Unsubscribe(idleSub_);
}

void GestureReadout::LateUpdate() {
    engine::Text* text = readout.get();
    if (!text) return;
    text->text = fmt::format("SWIPE {0} ({1})   TAP {2} at {3:.0f},{4:.0f}\n"
                             "DRAG {5:.0f},{6:.0f}  STEP {7:.0f},{8:.0f}  SEGMENTS {9}   {10}",
                             lastSwipe_, swipeCount, tapCount, lastTap_.x, lastTap_.y, total_.x, total_.y, increment_.x,
                             increment_.y, segmentCount, idle_ ? "IDLE" : "ACTIVE");
}
