// Graphic: the base of everything an interface element draws (images, texts). A graphic
// fills a UiMesh in its element's local space when its canvas builds the draw list; the
// canvas draws one graphic per object (the first enabled one). Graphics with raycastTarget
// are what pointer events hit.
//
// Besides its authored colour a graphic has a run-time tint, the product of a cross-faded
// colour and a cross-faded alpha, which transitions use (a button's press tint, a toggle's
// check mark) without touching the colour the game sets. Fades run on unscaled time.
#pragma once

#include "engine/core/AnimatedColorTarget.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class UiMesh;

// What a graphic is told when it fills its mesh.
struct GraphicContext {
    Rect rect;                // the element's rect in local space, canvas units
    float canvasScale = 1.0f; // screen pixels per canvas unit
};

class Graphic : public Component, public AnimatedColorTarget {
    PP_COMPONENT(Graphic, Component)

    Color color = Color::White();
    bool raycastTarget = true;

    // Animation colour tracks drive `color`, whatever property name the clip gives.
    Color GetAnimatedColor(std::string_view) const override { return color; }
    void SetAnimatedColor(std::string_view, const Color& c) override { color = c; }

    // Adds this graphic's triangles to `mesh` (local space, canvas units).
    virtual void PopulateMesh(UiMesh& mesh, const GraphicContext& context) const = 0;

    // Fades the tint's colour (or alpha) to `target` over `duration` seconds (0: at once).
    void CrossFadeColor(const Color& target, float duration);
    void CrossFadeAlpha(float alpha, float duration);
    Color tint() const;
    // The colour vertices get: color times tint.
    Color vertexColor() const { return color * tint(); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    void Update() override;

    static void Reflect(TypeBuilder<Graphic>& t);

private:
    struct Fade {
        Color from = Color::White();
        Color to = Color::White();
        float duration = 0.0f;
        float elapsed = 0.0f;
        Color Value() const;
        void Start(const Color& current, const Color& target, float seconds);
    };

    Fade colorFade_;
    Fade alphaFade_; // alpha only
};

} // namespace engine
