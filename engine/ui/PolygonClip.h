// One Sutherland-Hodgman step over interface vertices, shared by the radial and filled image
// shapes and the mask's cut: keeps the part of a convex polygon where side(v) >= 0, side being
// linear along an edge, with positions, texture coordinates and colours interpolated at the
// cuts. Private to engine/ui.
#pragma once

#include "engine/render/UiDraw.h"

#include <vector>

namespace engine {

inline UiVertex Between(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            LerpUnclamped(a.color, b.color, t)};
}

// Replaces `polygon` by its part where side(v) >= 0; `scratch` is working storage, kept by the
// caller for its capacity. The winding is kept.
template <class Side>
void ClipAgainst(std::vector<UiVertex>& polygon, std::vector<UiVertex>& scratch, Side side) {
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f) scratch.push_back(a);
        if ((sa >= 0.0f) != (sb >= 0.0f)) scratch.push_back(Between(a, b, sa / (sa - sb)));
    }
    polygon.swap(scratch);
}

} // namespace engine
