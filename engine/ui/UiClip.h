// Cutting interface geometry to an axis-aligned rect on screen (a RectMask's window):
// triangles wholly inside are kept as they are, those wholly outside dropped, and those across
// the edge cut into the convex polygon that lies inside, its texture coordinates and colours
// interpolated along the cut edges. Private to engine/ui.
#pragma once

#include "engine/render/UiDraw.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// The intersection of two rects; empty (zero size) when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);
// The bounding box of four screen corners.
Rect BoundsOf(const std::array<Vector2, 4>& corners);

struct UiClipScratch;

// Replaces `vertices` and `indices` (triangles, screen pixels) with their part inside `clip`,
// working in `scratch` (whose lists swap with the two given).
void ClipTriangles(std::vector<UiVertex>& vertices, std::vector<std::uint32_t>& indices,
                   const Rect& clip, UiClipScratch& scratch);
// The same with working lists of its own.
void ClipTriangles(std::vector<UiVertex>& vertices, std::vector<std::uint32_t>& indices,
                   const Rect& clip);

} // namespace engine
