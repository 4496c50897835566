/*
 * Cuts a triangle list to a rect by taking triangles that are not wholly inside through four
 * half-plane cuts, one per side, and fanning what is left back into triangles. The result is built
 * in the scratch's cut lists and swapped into the caller's at the end, so the input stays readable
 * throughout. Intersect and BoundsOf work out the rects used as windows.
 */
#include "engine/ui/UiClip.h"

#include "engine/math/VectorOps.h"
#include "engine/ui/PolygonClip.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 lo = glm::max(a.min(), b.min());
    // The outer max keeps the size from going negative: spans 0..10 and 20..30 give a lo of 20 and
    // a smaller max of 10, raised to 20, so the width is 0.
    const Vector2 hi = glm::max(glm::min(a.max(), b.max()), lo);
    return Rect::MinMax(lo, hi);
}

Rect BoundsOf(const std::array<Vector2, 4>& corners) {
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::MinMax(lo, hi);
}

namespace {

bool Inside(const Rect& clip, const Vector2& p) {
    return p.x >= clip.xMin() && p.x <= clip.xMax() && p.y >= clip.yMin() && p.y <= clip.yMax();
}

} // namespace

void ClipTriangles(std::vector<UiVertex>& vertices, std::vector<std::uint32_t>& indices,
                   const Rect& clip) {
    UiClipScratch scratch;
    ClipTriangles(vertices, indices, clip, scratch);
}

// `vertices` and `indices` may be the scratch's own lists of those names, but not its cut lists,
// which are cleared before the input is read.
void ClipTriangles(std::vector<UiVertex>& vertices, std::vector<std::uint32_t>& indices,
                   const Rect& clip, UiClipScratch& work) {
    std::vector<UiVertex>& outVertices = work.cutVertices;
    std::vector<std::uint32_t>& outIndices = work.cutIndices;
    std::vector<UiVertex>& polygon = work.polygon;
    std::vector<UiVertex>& scratch = work.polygonScratch;
    outVertices.clear();
    outIndices.clear();
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        const UiVertex* corner[3] = {&vertices[indices[i]], &vertices[indices[i + 1]],
                                     &vertices[indices[i + 2]]};
        polygon.assign({*corner[0], *corner[1], *corner[2]});
        // Edges count as inside, so a triangle that just touches the border skips the cuts.
        if (!std::all_of(std::begin(corner), std::end(corner),
                         [&](const UiVertex* v) { return Inside(clip, v->position); })) {
            ClipAgainst(polygon, scratch,
                        [&](const UiVertex& v) { return v.position.x - clip.xMin(); });
            ClipAgainst(polygon, scratch,
                        [&](const UiVertex& v) { return clip.xMax() - v.position.x; });
            ClipAgainst(polygon, scratch,
                        [&](const UiVertex& v) { return v.position.y - clip.yMin(); });
            ClipAgainst(polygon, scratch,
                        [&](const UiVertex& v) { return clip.yMax() - v.position.y; });
        }
        if (polygon.size() < 3) continue;
        // A fan keeps the triangle's winding: the cut polygon runs the same way round.
        const auto base = std::uint32_t(outVertices.size());
        // Corners are no longer shared: an uncut quad of 4 vertices and 6 indices comes out with 6
        // vertices.
        outVertices.insert(outVertices.end(), polygon.begin(), polygon.end());
        for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k)
            outIndices.insert(outIndices.end(), {base, base + k, base + k + 1});
    }
    vertices.swap(outVertices);
    indices.swap(outIndices);
}

} // namespace engine
