// EventSystem: the world's pointer-event pass over the interface. Made with the first canvas
// that is enabled (a WorldService), it hooks the Input phase of the frame and, right after
// the input poll, reads the primary pointer (engine/input's Input) and delivers:
//   enter / exit  to the objects of the hovered chain (the topmost raycast target under the
//                 pointer and its ancestors) that the pointer entered or left, deepest first;
//   down          to the nearest object at or above the hit that handles down;
//   up            to the object that took the down, wherever the pointer is;
//   click         to that object too, when the pointer is released over it (or its children).
// "Topmost" follows draw order: higher canvas sort orders, then later siblings and children
// over parents. Only enabled graphics with raycastTarget on active objects are hit. The
// pointer hovers like a mouse: it keeps its place after a release, so a finger that lifts
// leaves its element hovered until the next touch lands elsewhere.
//
// Order within a pass: a release (up, click) first, then enter and exit at the pointer's
// place, then a press (down), so an element is entered before it is pressed. When the pointer
// goes down and up within one frame both are delivered, the press first unless the pointer is
// held at the end of the frame. Handlers that throw are logged as errors and the pass goes on.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class EventSystem final : public WorldService {
public:
    explicit EventSystem(World& world);

    // The current world's event system, or null when no canvas has made one.
    static EventSystem* current();

    // -- Queries -----------------------------------------------------------------------------
    // The topmost raycast target under a screen point (pixels from the bottom-left), or null.
    Graphic* Raycast(const Vector2& screenPoint) const;
    // Every raycast target under the point, topmost first.
    void RaycastAll(const Vector2& screenPoint, std::vector<Graphic*>& out) const;

    // The topmost raycast target's object under the pointer at the last pass, or null.
    GameObject* hoveredObject() const { return pointerEnter_.get(); }
    bool IsPointerOverGameObject() const { return hoveredObject() != nullptr; }
    // The raycast target's object the current press went down on; null while the pointer is
    // up or when the press went down outside the interface.
    GameObject* pressedObject() const { return rawPointerPress_.get(); }
    // The element that took the current press (the down or click handler), or null.
    GameObject* pressHandler() const { return pointerPress_.get(); }
    // True when the object is in the hovered chain (the hovered target or one of its parents).
    bool IsHovered(const GameObject* object) const;
    // What handlers are told, as of the last pass.
    PointerEventData pointerData() const;

    // -- Frame -------------------------------------------------------------------------------
    // One pass over the pointer (the Input hook calls it every frame).
    void Process();

    // Canvases register while they are enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Enabled canvases, topmost first.
    std::vector<Canvas*> SortedCanvases() const;

private:
    void SortCanvases(std::vector<Canvas*>& out) const;
    // The hovered chain, its objects gone left out, is `hit` and its ancestors.
    bool HoveredChainIs(GameObject* hit) const;
    void UpdateHover(GameObject* hit);
    void Press(GameObject* hit);
    void Release(GameObject* hit);

    std::vector<Canvas*> canvases_;        // in the order they were enabled
    std::vector<Ref<GameObject>> hovered_; // the hovered target, then its ancestors
    Ref<GameObject> pointerEnter_;
    Ref<GameObject> pointerPress_;
    Ref<GameObject> rawPointerPress_;
    Vector2 position_{0.0f};
    Vector2 delta_{0.0f};
    Vector2 pressPosition_{0.0f};
    bool held_ = false;
    bool eligibleForClick_ = false;
    // Raycast scratch lists, kept for their capacity.
    mutable std::vector<Canvas*> sortedScratch_;
    mutable std::vector<Graphic*> inCanvasScratch_;
    mutable std::vector<Graphic*> hitsScratch_;
};

} // namespace engine
