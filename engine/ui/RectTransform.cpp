/*
 * Derives an element's rect and position from its parent's rect, and keeps the anchored position
 * in step with the Transform. Place writes anchor reference plus anchored position to the
 * Transform and remembers what it wrote. CurrentAnchoredPosition compares the Transform with that
 * memory, so a move made directly on the Transform is taken over as a new anchored position. Sizes
 * are not stored but computed from anchors, sizeDelta and the parent each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiHierarchy.h"

namespace engine {

PP_DEFINE_TYPE(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field<&RectTransform::anchorMin>("anchorMin")
        .Field<&RectTransform::anchorMax>("anchorMax")
        .Field<&RectTransform::pivot>("pivot")
        .Field<&RectTransform::anchoredPosition_>("anchoredPosition")
        .Field<&RectTransform::sizeDelta>("sizeDelta");
}

namespace {
Vector2 AnchorReference(const RectTransform& rt, const Rect& parentRect) {
    // The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
    // 200 wide starting at -100, the reference is x = -50.
    return parentRect.PointAt(glm::mix(rt.anchorMin, rt.anchorMax, rt.pivot));
}
} // namespace

// ============================================================================================
// Anchored position and its Transform mirror
// ============================================================================================

Vector2 RectTransform::CurrentAnchoredPosition() const {
    // Until the first placement the Transform holds nothing derived from the anchors, so the
    // stored value counts.
    if (!placed_) return anchoredPosition_;
    const Vector3 local = transform()->localPosition();
    if (local.x == appliedLocal_.x && local.y == appliedLocal_.y) return anchoredPosition_;
    // Moved through the Transform since; relative to the parent it is under now.
    const bool sameParent = appliedParent_.get() == transform()->parent();
    // Under the same parent the reference of the last placement is used, so a parent resized since
    // is not mistaken for a move. Placed at 100 + 20 and then moved to 150, the element gets an
    // anchored position of 50.
    return Vector2(local) - (sameParent ? appliedReference_ : AnchorReference(*this, ParentRect()));
}

void RectTransform::Awake() {
    Place(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    return CurrentAnchoredPosition();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    // Whatever the Transform says now is overruled, not taken over.
    appliedLocal_ = Vector2(transform()->localPosition());
    anchoredPosition_ = position;
    Place(ParentRect());
}

Vector3 RectTransform::Place(const Rect& parentRect) {
    // Must come first: it reads the applied values that the end of this method overwrites, and
    // would otherwise lose a move made through the Transform.
    anchoredPosition_ = CurrentAnchoredPosition();
    const Vector2 reference = AnchorReference(*this, parentRect);
    const Vector2 xy = reference + anchoredPosition_;
    Vector3 local = transform()->localPosition();
    // Writes only on a real difference, and leaves z as it was.
    if (!placed_ || local.x != xy.x || local.y != xy.y) {
        local.x = xy.x;
        local.y = xy.y;
        transform()->SetLocalPosition(local);
    }
    appliedReference_ = reference;
    appliedLocal_ = xy;
    appliedParent_ = transform()->parent();
    placed_ = true;
    return local;
}

// ============================================================================================
// Offsets and size
// ============================================================================================

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    // Measured before sizeDelta changes, since offsetMin() depends on it. With pivot 0.5, size 100
    // and position 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the
    // maximum stays at 50.
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (Vector2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    // The opposite edge stays put here too: the position moves by the pivot's share of the growth.
    SetAnchoredPosition(anchoredPosition() + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const auto i = glm::length_t(axis);
    // The anchors already supply part of the size: for 150 in a parent of 200 with anchors 0.25
    // and 0.75, sizeDelta becomes 50. No new placement is needed, as the anchor reference does not
    // depend on sizeDelta.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

// ============================================================================================
// Rects and screen space
// ============================================================================================

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform()->parent();
    // Without a parent the rect is empty, so the size is sizeDelta alone.
    return parent ? LocalRectOf(*parent) : Rect{};
}

Vector2 RectTransform::ParentSize() const {
    return ParentRect().size();
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    // Local space has its origin at the pivot: 100 x 40 with a centred pivot starts at (-50, -20).
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // An object carrying a canvas takes the canvas's rect; its own anchors and sizeDelta are
    // ignored.
    if (const Canvas* c = CanvasOn(*gameObject())) return c->rect();
    return RectIn(ParentRect());
}

Vector2 RectTransform::LocalPositionIn(const Rect& parentRect) const {
    // The same sum as in Place, without writing to the Transform or the remembered values.
    return AnchorReference(*this, parentRect) + CurrentAnchoredPosition();
}

Matrix4x4 RectTransform::localToScreenMatrix() const {
    return LocalToScreen(*transform());
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    return ScreenCorners(localToScreenMatrix(), rect());
}

Vector2 RectTransform::screenPosition() const {
    // The local origin is the pivot, so this is where the pivot appears on screen.
    const Vector4 p = localToScreenMatrix() * Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    return ScreenQuadContains(localToScreenMatrix(), rect(), screenPoint);
}

Canvas* RectTransform::canvas() const {
    return CanvasAbove(*transform());
}

} // namespace engine
