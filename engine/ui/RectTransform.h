// RectTransform: the 2D layout of an interface element, a component next to the object's
// Transform. It holds the anchors, pivot, anchored position and size; the Transform keeps the
// local rotation and scale (z rotation in practice) and, as a mirror, the local position.
//
// Layout, in the parent's local space (canvas units, origin at the parent's pivot):
//   rect size        = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference = the point of the parent's rect at lerp(anchorMin, anchorMax, pivot)
//   local position   = anchor reference + anchoredPosition (the pivot's place)
// The Transform's local x and y are kept equal to that local position: written at Awake (so
// author anchoredPosition, not the Transform's position, for interface objects), whenever the
// canvas lays the tree out, and at once by SetAnchoredPosition. A local position set on the
// Transform directly (a tween of the local position, SetParent keeping the world position) is
// taken over as the anchored position it implies. Local z is left alone. Screen positions are
// computed from the layout on demand, so they are right before the canvas has walked the tree.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
    PP_COMPONENT(RectTransform, Component)

    // Fractions of the parent's rect, (0,0) bottom-left to (1,1) top-right.
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    // The point of this rect that anchoredPosition places, and that scale and rotation turn about.
    Vector2 pivot{0.5f};
    // Size added to the anchors' span, canvas units (the size itself when the anchors meet).
    Vector2 sizeDelta{100.0f};

    // The pivot's offset from the anchor reference, canvas units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // Edges relative to the anchors: bottom-left and top-right corner offsets.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& offset);
    void SetOffsetMax(const Vector2& offset);
    // Makes the rect `size` long along `axis` with the anchors as they are.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rect in local space, relative to the pivot, canvas units.
    Rect rect() const;
    // The same for a parent rect given by the caller (the canvas walk passes it down).
    Rect RectIn(const Rect& parentRect) const;
    // The pivot's place in the parent's local space for that parent rect.
    Vector2 LocalPositionIn(const Rect& parentRect) const;
    // Brings the Transform's local position in line with the layout inside `parentRect` and
    // returns it. The canvas calls it for every element each time it walks the tree.
    Vector3 Place(const Rect& parentRect);

    // Local space (canvas units) to screen pixels from the bottom-left.
    Matrix4x4 localToScreenMatrix() const;
    // The rect's corners on screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetScreenCorners() const;
    // The pivot on screen.
    Vector2 screenPosition() const;
    // True when the screen point lies inside the (possibly rotated) rect.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // The canvas this element is drawn by (the nearest canvas at or above it), or null.
    Canvas* canvas() const;

    void Awake() override;

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    // The anchored position implied by a local position set on the Transform since the last
    // placement (the stored one when there is none).
    Vector2 CurrentAnchoredPosition() const;

    Vector2 anchoredPosition_{0.0f};
    Vector2 appliedReference_{0.0f}; // anchor reference used by the last placement
    Vector2 appliedLocal_{0.0f};     // local x, y written by the last placement
    Ref<Transform> appliedParent_;   // the parent it was placed in
    bool placed_ = false;
};

} // namespace engine
