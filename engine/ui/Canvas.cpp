/*
 * Derives one scale from the screen and the scaler beside the canvas, and bases the rect, the
 * screen matrix and the Transform on it. Enabling the canvas registers it for pointer events and
 * adds a draw source, which refills the canvas's own list whenever it is collected. For each
 * graphic in the walk, the mesh is populated, changed by the enabled effects and appended with its
 * clip. The scale is worked out anew on each call, so a resized screen needs no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/UiHierarchy.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace engine {

PP_DEFINE_TYPE(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field<&Canvas::sortingOrder>("sortingOrder");
}

namespace {
Vector2 ScreenSize() {
    return {float(Screen::width()), float(Screen::height())};
}
} // namespace

// ============================================================================================
// Geometry
// ============================================================================================

float Canvas::scaleFactor() const {
    // A disabled scaler counts as no scaler: the canvas falls back to one pixel per unit.
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

Rect Canvas::rect() const {
    const Vector2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Matrix4x4 Canvas::canvasToScreen() const {
    const float s = scaleFactor();
    const Matrix4x4 centre = glm::translate(Matrix4x4(1.0f), Vector3(ScreenSize() * 0.5f, 0.0f));
    return glm::scale(centre, Vector3(s, s, s));
}

// The inverse of canvasToScreen in x and y: on a 1080 x 1920 screen at scale 2, the corner (1080,
// 1920) gives (270, 480).
Vector2 Canvas::ScreenToCanvasPoint(const Vector2& screenPoint) const {
    return (screenPoint - ScreenSize() * 0.5f) / scaleFactor();
}

void Canvas::SyncTransform() {
    Transform* t = transform();
    const Vector3 position(ScreenSize() * 0.5f, 0.0f);
    // The setters run only on a difference, so a canvas already in place leaves its Transform
    // untouched.
    if (t->position() != position) t->SetPosition(position);
    if (t->rotation() != quat::identity) t->SetRotation(quat::identity);
    Vector3 scale(scaleFactor());
    // The parent's scale is divided out so that the world scale comes to the canvas scale: scale 2
    // below a parent scaled by 4 needs a local 0.5. An axis the parent scales to zero is left
    // undivided.
    if (const Transform* parent = t->parent()) {
        const Vector3 inherited = parent->lossyScale();
        for (glm::length_t i = 0; i < 3; ++i)
            if (inherited[i] != 0.0f) scale[i] /= inherited[i];
    }
    if (t->localScale() != scale) t->SetLocalScale(scale);
}

// ============================================================================================
// Drawing
// ============================================================================================

const UiDrawList& Canvas::BuildDrawList() {
    list_.Clear();
    list_.sortOrder = sortingOrder;
    // The visitor holds only what fits a std::function without an allocation of its own.
    WalkCanvas(*this, [this, scale = scaleFactor()](const UiNode& node) { AppendGraphic(node, scale); });
    return list_;
}

void Canvas::AppendGraphic(const UiNode& node, float scale) {
    if (!node.graphic) return;
    mesh_.Clear();
    node.graphic->PopulateMesh(mesh_, {node.rect, scale});
    effects_.clear();
    node.object->GetComponents(effects_);
    // Effects change the same mesh in turn, so each works on the result of the one before it.
    for (const MeshEffect* effect : effects_)
        if (effect->enabled()) effect->ModifyMesh(mesh_);
    AppendToDrawList(mesh_, node.localToScreen, IsPixelAligned(node.localToScreen, scale), list_,
                     node.clip ? &*node.clip : nullptr, &clipScratch_);
}

// ============================================================================================
// Registration
// ============================================================================================

void Canvas::OnEnable() {
    gameObject()->world().GetService<EventSystem>().AddCanvas(this);
    // A non-zero id means the source is already added, so a repeated enable doesn't draw the
    // canvas twice. The callback holds a bare pointer to the canvas and hands out the address of
    // its list, so it must be removed before the canvas dies.
    if (drawSource_ == 0)
        drawSource_ = UiDrawSources::Add(
            [this](std::vector<const UiDrawList*>& out) { out.push_back(&BuildDrawList()); });
}

void Canvas::OnDisable() {
    if (auto* events = gameObject()->world().FindService<EventSystem>()) events->RemoveCanvas(this);
    Unregister();
}

Canvas::~Canvas() {
    Unregister();
}

void Canvas::Unregister() {
    // The id is zeroed as it is given up, so the destructor after OnDisable finds nothing left to
    // remove.
    if (drawSource_ != 0) UiDrawSources::Remove(std::exchange(drawSource_, 0u));
}

} // namespace engine
