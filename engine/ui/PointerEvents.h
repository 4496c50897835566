// Pointer events of the interface: what a handler is told, and the interfaces a component
// implements to receive them. The EventSystem delivers each event to the components of one
// object: for down and click, the nearest object at or above the topmost raycast target under
// the pointer that has a handler of that kind; up goes to the object that took the down; enter
// and exit go to every object of the hovered chain that is entered or left.
//
//   class TouchArea : public engine::Component, public engine::IPointerDownHandler {
//       PP_COMPONENT(TouchArea, engine::Component)
//       void OnPointerDown(const engine::PointerEventData& e) override { ... }
//   };
#pragma once

#include "engine/math/Types.h"

namespace engine {

class GameObject;

// Borrowed for the duration of the call; the pointers read null when nothing applies.
struct PointerEventData {
    Vector2 position{0.0f};                // pixels from the bottom-left of the screen
    Vector2 delta{0.0f};                   // movement this frame, pixels
    Vector2 pressPosition{0.0f};           // where the current (or last) press went down
    bool pressed = false;                  // the primary pointer is held at the end of this frame
    GameObject* pointerEnter = nullptr;    // the topmost raycast target under the pointer
    GameObject* pointerPress = nullptr;    // the element that took the current press
    GameObject* rawPointerPress = nullptr; // the raycast target hit when the press went down
    bool eligibleForClick = false;         // a release over pointerPress will click it
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

// Down and up on the same element (the release may be anywhere over it or its children).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace engine
