/*
 * Turns the screen's safe insets into anchors on the RectTransform beside it, so that the element
 * spans the inset part of its parent. Awake zeroes the anchored position and applies the anchors
 * at once; Update compares again and writes when something differs. Without a RectTransform
 * nothing happens.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

PP_DEFINE_TYPE(SafeArea)

void SafeArea::Reflect(TypeBuilder<SafeArea>&) {}

void SafeArea::AnchorsFor(int width, int height, int left, int bottom, int right, int top,
                          Vector2& anchorMin, Vector2& anchorMax) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    anchorMin = {static_cast<float>(left) / w, static_cast<float>(bottom) / h};
    // Right and top insets count back from the far edge: on 1000 by 2000 with 100 at the top and
    // 40 at the bottom, y runs from 0.02 to 0.95.
    anchorMax = {1.0f - static_cast<float>(right) / w, 1.0f - static_cast<float>(top) / h};
}

void SafeArea::Awake() {
    if (RectTransform* rect = gameObject()->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(Vector2(0.0f));
    Apply();
}

// Every frame rather than on a change event: a rotation or a resize then needs no wiring, and
// four anchors are cheap to compare.
void SafeArea::Update() {
    Apply();
}

void SafeArea::Apply() {
    RectTransform* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    const Screen::Insets insets = Screen::safeInsets();
    Vector2 anchorMin, anchorMax;
    AnchorsFor(Screen::width(), Screen::height(), insets.left, insets.bottom, insets.right,
               insets.top, anchorMin, anchorMax);
    // sizeDelta is compared too, since a leftover would be added to the anchors' span.
    if (rect->anchorMin == anchorMin && rect->anchorMax == anchorMax &&
        rect->sizeDelta == Vector2(0.0f))
        return;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = Vector2(0.0f);
}

} // namespace engine
