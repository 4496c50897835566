// How an interface tree is read: each object's local rect and local-to-screen matrix, and the
// walk in draw order (parents before children, siblings in order) that the canvas uses to draw
// and the event system to find what the pointer is over. Private to engine/ui.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <array>
#include <functional>
#include <optional>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Transform;

Canvas* CanvasOn(const GameObject& object);
// The nearest canvas at or above `node`, or null.
Canvas* CanvasAbove(const Transform& node);
// The graphic the canvas draws for this object: its first enabled one, or null.
Graphic* DrawnGraphic(const GameObject& object);

// A canvas's rect, a rect transform's rect, or an empty rect at the pivot for a plain object.
Rect LocalRectOf(const Transform& node);
// Local space to screen pixels, from the layout as it stands (nothing is written).
Matrix4x4 LocalToScreen(const Transform& node);

// The corners of `rect` (local space) through `localToScreen`: bottom-left, top-left,
// top-right, bottom-right, in pixels.
std::array<Vector2, 4> ScreenCorners(const Matrix4x4& localToScreen, const Rect& rect);
// True when the screen point is inside that (possibly rotated or mirrored) quad.
bool ScreenQuadContains(const Matrix4x4& localToScreen, const Rect& rect, const Vector2& point);

struct UiNode {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr; // DrawnGraphic(object)
    Matrix4x4 localToScreen{1.0f};
    Rect rect; // local space, canvas units
    // Screen pixels: what this object draws is cut to it (the RectMasks above it), if any.
    std::optional<Rect> clip;
};

// Visits the canvas's own object and every active object below it in draw order, skipping the
// subtrees of nested canvases (they draw themselves). Rect transforms are placed on the way
// (their Transforms' local positions written), so the walk also keeps the mirror current.
void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit);

} // namespace engine
