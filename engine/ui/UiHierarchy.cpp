/*
 * Builds an object's screen matrix from its parent's, starting at the canvas's canvasToScreen. Two
 * routes do this: WalkCanvas goes down the tree, placing rect transforms and carrying the clip
 * along, while LocalToScreen climbs from one node to its canvas and writes nothing. Both multiply
 * parent by local, so they have to stay in step when the layout rules change.
 */
#include "engine/ui/UiHierarchy.h"

#include "engine/core/GameObject.h"
#include "engine/math/Matrix.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiClip.h"

namespace engine {

Canvas* CanvasOn(const GameObject& object) {
    return object.GetComponent<Canvas>();
}

Canvas* CanvasAbove(const Transform& node) {
    for (const Transform* t = &node; t; t = t->parent())
        if (Canvas* c = CanvasOn(*t->gameObject())) return c;
    return nullptr;
}

Graphic* DrawnGraphic(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->alive() && g->enabled()) return g;
    return nullptr;
}

// The canvas is asked first, so an object with both a Canvas and a RectTransform reports the
// canvas's rect.
Rect LocalRectOf(const Transform& node) {
    const GameObject& object = *node.gameObject();
    if (const Canvas* c = CanvasOn(object)) return c->rect();
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->rect();
    return {};
}

std::array<Vector2, 4> ScreenCorners(const Matrix4x4& m, const Rect& r) {
    auto at = [&](float x, float y) {
        const Vector4 p = m * Vector4(x, y, 0.0f, 1.0f);
        return Vector2(p.x, p.y);
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
            at(r.xMax(), r.yMin())};
}

bool ScreenQuadContains(const Matrix4x4& m, const Rect& rect, const Vector2& point) {
    if (rect.empty()) return false;
    const std::array<Vector2, 4> c = ScreenCorners(m, rect);
    // Inside a convex quad: on the same side of all four edges, whichever way they wind.
    bool anyPositive = false, anyNegative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 edge = c[(i + 1) % 4] - c[i], toPoint = point - c[i];
        // For the square 0..10, the point (5, 5) gives -50 on all four edges; (15, 5) gives -150
        // on the left edge and 50 on the right, so it is outside. Zero sets neither flag, which
        // counts a point on an edge as inside.
        const float cross = edge.x * toPoint.y - edge.y * toPoint.x;
        anyPositive = anyPositive || cross > 0.0f;
        anyNegative = anyNegative || cross < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

namespace {

Matrix4x4 LocalMatrix(const Transform& node, const Vector3& localPosition) {
    return TRS(localPosition, node.localRotation(), node.localScale());
}

Vector3 LayoutPosition(const Transform& node, const Rect& parentRect) {
    Vector3 p = node.localPosition();
    if (const RectTransform* rt = node.gameObject()->GetComponent<RectTransform>()) {
        const Vector2 xy = rt->LocalPositionIn(parentRect);
        p.x = xy.x;
        p.y = xy.y;
    }
    return p;
}

// The clip of a node's children: its own, narrowed to its rect when it masks.
std::optional<Rect> ClipBelow(const UiNode& node) {
    const RectMask* mask = node.object->GetComponent<RectMask>();
    if (!mask || !mask->enabled()) return node.clip;
    // A rotated mask clips to the upright box round its corners: a square of side 10 turned by 45
    // degrees gives a window about 14.1 wide.
    const Rect window = BoundsOf(ScreenCorners(node.localToScreen, node.rect));
    return node.clip ? Intersect(*node.clip, window) : window;
}

void WalkChildren(const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
    // The mask's window applies from the children down; the masking object's own graphic keeps the
    // clip it was given.
    const std::optional<Rect> clip = ClipBelow(parent);
    for (Transform* child : parent.object->transform()->children()) {
        GameObject* object = child->gameObject();
        // Skipping here leaves out the whole subtree, as the recursion below is not reached.
        if (!object->activeSelf() || CanvasOn(*object)) continue;
        RectTransform* rt = object->GetComponent<RectTransform>();
        const Vector3 local = rt ? rt->Place(parent.rect) : child->localPosition();
        const UiNode node{object, DrawnGraphic(*object),
                          parent.localToScreen * LocalMatrix(*child, local),
                          rt ? rt->RectIn(parent.rect) : Rect{}, clip};
        visit(node);
        WalkChildren(node, visit);
    }
}

} // namespace

Matrix4x4 LocalToScreen(const Transform& node) {
    if (const Canvas* c = CanvasOn(*node.gameObject())) return c->canvasToScreen();
    const Transform* parent = node.parent();
    // With no canvas above, the chain ends in the root's world matrix, so the result is then in
    // world space.
    if (!parent) return node.localToWorldMatrix();
    return LocalToScreen(*parent) * LocalMatrix(node, LayoutPosition(node, LocalRectOf(*parent)));
}

void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit) {
    canvas.SyncTransform();
    const Transform& root = *canvas.transform();
    const UiNode node{root.gameObject(), DrawnGraphic(*root.gameObject()), canvas.canvasToScreen(),
                      canvas.rect(), std::nullopt};
    visit(node);
    WalkChildren(node, visit);
}

} // namespace engine
