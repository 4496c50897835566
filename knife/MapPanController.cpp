/*
 * Turns drag movement into a velocity and the velocity into movement of dragTarget. The reporter's
 * event adds to the velocity through onDrag, scaled by the screen size; LateUpdate then decays it,
 * moves the target and bounds the result. Start must run first, as it works out the scale and
 * subscribes, and OnDestroy removes the callback, which holds this object's pointer. Focus leaves
 * the velocity alone, so a pan in motion carries on from the new place.
 */
#include "knife/MapPanController.h"

#include "knife/DragReporter.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

PP_DEFINE_TYPE(MapPanController)

void MapPanController::Reflect(engine::TypeBuilder<MapPanController>& t) {
    t.Field<&MapPanController::dragReporter>("dragReporter")
        .Field<&MapPanController::dragTarget>("dragTarget")
        .Field<&MapPanController::dragMult>("dragMult")
        .Field<&MapPanController::positionRange>("positionRange")
        .Field<&MapPanController::maxSpeed>("maxSpeed")
        .Field<&MapPanController::dampRate>("dampRate");
}

void MapPanController::Start() {
    resMult = {900.0f / float(engine::Screen::width()), 1800.0f / float(engine::Screen::height())};
    if (DragReporter* reporter = dragReporter.get())
        subscription_ = reporter->onDrag_Incremental.Subscribe([this](engine::Vector2 d) { onDrag(d); });
    velocity = {0.0f, 0.0f};
}

void MapPanController::OnDestroy() {
    if (DragReporter* reporter = dragReporter.get()) reporter->onDrag_Incremental.Unsubscribe(subscription_);
}

void MapPanController::onDrag(engine::Vector2 dragAmount) {
    velocity += dragMult * engine::Vector2(dragAmount.x * resMult.x, dragAmount.y * resMult.y);
    const float length = std::hypot(velocity.x, velocity.y);
    // The factor keeps the direction: length 4 with maxSpeed 1 gives 0.25. A maxSpeed of 0 stops
    // all panning.
    if (length != 0.0f) velocity *= std::clamp(length, 0.0f, maxSpeed) / length;
}

void MapPanController::LateUpdate() {
    engine::Transform* target = dragTarget.get();
    if (!target) return;
    // The clamp limits the loss to the whole velocity: a 0.02 s frame takes a fifth, and one of
    // 0.1 s or longer stops the target instead of reversing it.
    velocity -= velocity * std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
    target->SetLocalPosition(target->localPosition() + engine::Vector3(velocity.x, 0.0f, velocity.y));
    Clamp();
}

void MapPanController::Focus(const engine::Transform* tr) {
    engine::Transform* target = dragTarget.get();
    if (!target || !tr) return;
    const engine::Vector3 at = tr->position();
    target->SetPosition({at.x, target->position().y, at.z});
    Clamp();
}

void MapPanController::Clamp() {
    engine::Transform* target = dragTarget.get();
    engine::Vector3 p = target->localPosition();
    // A negative authored range means the same bounds (and keeps clamp's bounds ordered).
    const float rx = std::abs(positionRange.x), rz = std::abs(positionRange.y);
    p.x = std::clamp(p.x, -rx, rx);
    p.z = std::clamp(p.z, -rz, rz);
    target->SetLocalPosition(p);
}
