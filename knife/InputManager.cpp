/*
 * Feeds one Gesture per touch and turns its verdict into an onSwipe event. Awake has to come
 * before the first Update, as it scales the travel needed for a swipe to the screen's width.
 */
#include "knife/InputManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

PP_DEFINE_TYPE(InputManager)

void InputManager::Reflect(engine::TypeBuilder<InputManager>& t) {
    t.Field<&InputManager::defPixCount>("defPixCount");
}

void InputManager::Awake() {
    instance = this;
    // Multiplied first, so that whole ratios stay whole (15 x 1080 / 900 is exactly 18).
    confirmationPixCount = defPixCount * float(engine::Screen::width()) / defWidth;
}

void InputManager::Update() {
    using engine::Input;
    // Releasing before a verdict drops the gesture silently, with neither a swipe nor a warning.
    if (Input::GetPointerDown()) currentGesture.emplace(Input::pointerPosition(), confirmationPixCount);
    else if (Input::GetPointerUp()) currentGesture.reset();
    // A decided gesture is kept until release, so one touch raises at most one swipe however far
    // it goes on.
    if (!currentGesture || currentGesture->type != GestureType::PROCESSING) return;
    if (!currentGesture->ProcessInputAndReturn_IsReady(Input::pointerPosition())) return;
    switch (currentGesture->type) {
    case GestureType::SWIPE_UP: onSwipe.Invoke(Dir::UP); break;
    case GestureType::SWIPE_DOWN: onSwipe.Invoke(Dir::DOWN); break;
    case GestureType::SWIPE_LEFT: onSwipe.Invoke(Dir::LEFT); break;
    case GestureType::SWIPE_RIGHT: onSwipe.Invoke(Dir::RIGHT); break;
    // Reached when the touch ran out of time before travelling far enough.
    default: engine::Log::Warning("UnrecognizedInput"); break;
    }
}
