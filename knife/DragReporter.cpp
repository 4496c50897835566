/*
 * Each frame turns the pointer's state into at most one live Drag and raises the events that
 * describe it. Start must run first, since it sets the pixel threshold handed to every new
 * segment. Update handles press and release before following, so a press is reported on its own
 * frame with zero movement, and a release frame raises onNoDrag, after onTap if it was a tap.
 */
#include "knife/DragReporter.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

PP_DEFINE_TYPE(DragReporter)

void DragReporter::Reflect(engine::TypeBuilder<DragReporter>& t) {
    t.Field<&DragReporter::defPixCount>("defPixCount")
        .Field<&DragReporter::angleBreak_degrees>("angleBreak_degrees")
        .Field<&DragReporter::idleTimeLimit>("idleTimeLimit");
}

void DragReporter::ResetForTests() {
    instance = nullptr;
    onIdleFlagChanged.Clear();
}

void DragReporter::Start() {
    idleTime = 3.0f;
    idleFlag = true;
    instance = this;
    // Multiplied first: 15 / 1800 x 2400 in floats falls a hair short of 20.
    minimalPixelCount = defPixCount * float(engine::Screen::height()) / defHeight;
}

void DragReporter::SetIdle(bool idle) {
    // Update calls this every frame while a pointer is active; this check keeps listeners to real
    // changes.
    if (idleFlag == idle) return;
    idleFlag = idle;
    onIdleFlagChanged.Invoke(idle);
}

void DragReporter::Update() {
    using engine::Input;
    const engine::Vector2 p = Input::pointerPosition();
    // 1-2. Pointer activity and idleness.
    if (Input::GetPointerDown()) {
        currentDrag.emplace(p, minimalPixelCount, angleBreak_degrees);
    } else if (Input::GetPointerUp()) {
        if (currentDrag && currentDrag->didntDragFarEnough()) onTap.Invoke(engine::Vector3(p, 0.0f));
        currentDrag.reset();
    } else if (!Input::GetPointer()) {
        idleTime += engine::Time::deltaTime();
        if (idleTime >= idleTimeLimit) SetIdle(true);
    }
    if (Input::GetPointerDown() || Input::GetPointerUp() || Input::GetPointer()) {
        // The release frame also resets the count, so idle time starts building on the frame after
        // it.
        idleTime = 0.0f;
        SetIdle(false);
    }
    // 3. Nothing to follow.
    if (!currentDrag) {
        onNoDrag.Invoke();
        return;
    }
    // 4-7. Follow the drag; a sharp turn starts a new segment from the next frame on.
    std::optional<Drag> next;
    // The turn is judged while latestPos still holds the previous frame's position; the
    // replacement waits in next so that this frame's events still describe the old segment.
    if (currentDrag->WillCauseAngleBreak(p)) next.emplace(p, minimalPixelCount, angleBreak_degrees);
    currentDrag->UpdateDragCurrentPos(p);
    const engine::Vector2 total = currentDrag->GetTotalDrag();
    const engine::Vector2 incremental = currentDrag->GetIncrementalDrag();
    onDrag_Total.Invoke(total);
    onDrag_Incremental.Invoke(incremental);
    if (currentDrag) onDrag.Invoke(*currentDrag);
    // The new segment is unconfirmed, so its movement reads zero until the pointer is
    // minimalPixelCount away from the turning point.
    if (next) currentDrag = next;
}
