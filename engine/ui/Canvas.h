// Canvas: the root of a screen-space interface tree. Its rect is the screen in canvas units
// (the screen's pixel size divided by the scale of the CanvasScaler next to it, 1 without
// one), centred on the canvas's pivot; elements below it are laid out inside that rect.
//
// While enabled, a canvas takes part in pointer events (it registers with the world's
// EventSystem) and is a draw source for the renderer: when the renderer collects the
// interface, the canvas walks its tree and fills its draw list, elements in hierarchy order
// (children over parents, later siblings over earlier ones). Canvases are drawn and hit in
// sortingOrder (higher on top; equal orders in the order they were enabled).
//
// The canvas drives its own Transform as screen-space canvases usually do: its world position
// is the screen's centre in pixels, its rotation none and its scale the canvas scale, so the
// Transforms of its elements read screen pixels as world positions. A canvas below another
// canvas draws its own subtree in its own list (at the screen's size, like a root canvas).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/UiDraw.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshEffect;
struct UiNode;

class Canvas final : public Component {
    PP_COMPONENT(Canvas, Component)

    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;
    // The canvas's rect in its local space (centred on its pivot), canvas units.
    Rect rect() const;
    // Canvas space (origin at the screen's centre, canvas units) to screen pixels.
    Matrix4x4 canvasToScreen() const;
    // A screen point in canvas space.
    Vector2 ScreenToCanvasPoint(const Vector2& screenPoint) const;

    // Walks the tree and fills the draw list (the renderer calls it through the draw source).
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return list_; }

    // Puts the canvas's Transform where the screen is (see above); the walk calls it.
    void SyncTransform();

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    static void Reflect(TypeBuilder<Canvas>& t);

private:
    void Unregister();
    void AppendGraphic(const UiNode& node, float scale);

    UiDrawList list_;
    // Kept between frames so that drawing allocates nothing once their room suffices.
    UiMesh mesh_; // one graphic at a time
    std::vector<MeshEffect*> effects_;
    UiClipScratch clipScratch_;
    std::uint32_t drawSource_ = 0;
};

} // namespace engine
