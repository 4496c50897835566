/*
 * Turns an image's rect and settings into textured quads and triangles. SliceQuads computes up to
 * nine quads; AddFilledQuads then passes them whole, or cuts them with half-planes: one for a
 * linear fill, two per wedge for a radial one. Cutting happens in coordinates where the fill rect
 * runs from (0, 0) to (1, 1), so the regions need no knowledge of its size. Texture coordinates
 * follow the cuts through ClipAgainst, which keeps the picture in place while the fill changes.
 */
#include "engine/ui/ImageGeometry.h"

#include "engine/math/VectorOps.h"
#include "engine/ui/PolygonClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// ============================================================================================
// Slices
// ============================================================================================

// Edges of the three slices along one axis; borders shrink together when they overlap.
std::array<float, 4> SliceEdges(float min, float max, float lowBorder, float highBorder) {
    const float span = max - min;
    const float total = lowBorder + highBorder;
    // Borders of 8 and 12 on a span of 10 give k = 0.5, so they become 4 and 6 and the inner edges
    // meet, leaving the middle slice empty.
    if (total > span && total > 0.0f) {
        const float k = span / total;
        lowBorder *= k;
        highBorder *= k;
    }
    return {min, min + lowBorder, max - highBorder, max};
}

// ============================================================================================
// Clipping (in the fill rect's normalised space)
// ============================================================================================

// Keeps the side where Dot(normal, n) - offset >= 0, n being the normalised position.
struct HalfPlane {
    Vector2 normal;
    float offset;
};

using Polygon = std::vector<UiVertex>;

// Corners run clockwise from the bottom left, with y up; clipping keeps that order.
Polygon QuadPolygon(const ImageQuad& q, const Color& color) {
    const Rect& p = q.position;
    const Rect& uv = q.uv;
    return {{{p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color},
            {{p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color},
            {{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color},
            {{p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color}};
}

void AddClipped(const std::vector<ImageQuad>& quads, const Rect& rect,
                const std::vector<HalfPlane>& planes, const Color& color, UiMeshPart& part) {
    // Dividing by the size needs a non-empty rect, which AddFilledQuads checks before coming here.
    const Vector2 min = rect.min(), size = rect.size();
    Polygon scratch;
    for (const ImageQuad& q : quads) {
        Polygon poly = QuadPolygon(q, color);
        // Each plane cuts what the previous one left, so the result is the intersection of all of
        // them. A polygon that falls wholly outside becomes empty and stays so.
        for (const HalfPlane& plane : planes)
            ClipAgainst(poly, scratch, [&](const UiVertex& v) {
                return glm::dot(plane.normal, (v.position - min) / size) - plane.offset;
            });
        AddPolygon(part, poly);
    }
}

// ============================================================================================
// Fill regions
// ============================================================================================

HalfPlane LinearFillPlane(const FillSettings& fill) {
    const bool horizontal = fill.method == FillMethod::Horizontal;
    const bool fromLow = fill.origin == 0; // left or bottom
    const Vector2 axis = horizontal ? Vector2(1, 0) : Vector2(0, 1);
    // Filling 0.3 from the left gives normal (-1, 0) and offset -0.3, which keeps x <= 0.3; from
    // the right it gives (1, 0) and 0.7, which keeps x >= 0.7.
    return fromLow ? HalfPlane{-axis, -fill.amount} : HalfPlane{axis, 1.0f - fill.amount};
}

struct RadialFrame {
    Vector2 center;
    float startDegrees; // where a clockwise fill starts (the counter-clockwise-most edge)
    float totalDegrees;
};

// Angles are in degrees, counter-clockwise from the positive x axis. Radial90 at origin 0 turns
// about the bottom-left corner and starts at 90, straight up, so a clockwise fill sweeps down to
// 0. The origin indexes the tables unchecked and must already be 0 to 3.
RadialFrame RadialFrameOf(FillMethod method, int origin) {
    static constexpr std::array<Vector2, 4> CORNERS{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    static constexpr std::array<Vector2, 4> EDGES{{{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
    static constexpr std::array<float, 4> START_90{90, 0, 270, 180};
    static constexpr std::array<float, 4> START_180{180, 90, 0, 270};
    static constexpr std::array<float, 4> START_360{270, 0, 90, 180};
    const auto i = std::size_t(origin);
    switch (method) {
    case FillMethod::Radial90:
        return {CORNERS[i], START_90[i], 90};
    case FillMethod::Radial180:
        return {EDGES[i], START_180[i], 180};
    default:
        return {{0.5f, 0.5f}, START_360[i], 360};
    }
}

Vector2 Direction(float degrees) {
    const float r = glm::radians(degrees);
    return {std::cos(r), std::sin(r)};
}

// The wedge from angle `a` counter-clockwise to `b` (at most 180 degrees apart) about `c`.
std::vector<HalfPlane> Wedge(const Vector2& c, float a, float b) {
    const Vector2 da = Direction(a), db = Direction(b);
    // Both normals point into the wedge: `na` is the first direction turned left, `nb` the second
    // turned right. From 0 to 90 degrees they are (0, 1) and (1, 0), which keeps what lies above
    // and to the right of the centre.
    const Vector2 na{-da.y, da.x}, nb{db.y, -db.x};
    return {{na, glm::dot(na, c)}, {nb, glm::dot(nb, c)}};
}

void AddRadial(const std::vector<ImageQuad>& quads, const Rect& rect, const FillSettings& fill,
               const Color& color, UiMeshPart& part) {
    const RadialFrame f = RadialFrameOf(fill.method, fill.origin);
    const float sweep = fill.amount * f.totalDegrees;
    // Wedges are built counter-clockwise, so a clockwise fill begins at its far end and finishes
    // at the start angle. For Radial360 from the bottom (270) at 0.25, clockwise covers 180 to 270
    // and counter-clockwise -90 to 0.
    const float from = fill.clockwise ? f.startDegrees - sweep : f.startDegrees - f.totalDegrees;
    // Pieces of at most a quarter turn keep every wedge convex and well away from degenerate.
    const int pieces = std::max(1, int(std::ceil(sweep / 90.0f - 1e-4f)));
    const float step = sweep / float(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float a = from + step * float(i);
        AddClipped(quads, rect, Wedge(f.center, a, a + step), color, part);
    }
}

} // namespace

// ============================================================================================
// Public
// ============================================================================================

void SliceQuads(const Rect& rect, const Rect& uv, const Vector4& border, const Vector4& uvBorder,
                std::vector<ImageQuad>& out) {
    // Borders are ordered left, bottom, right, top, hence x with z across and y with w upwards.
    const auto xs = SliceEdges(rect.xMin(), rect.xMax(), border.x, border.z);
    const auto ys = SliceEdges(rect.yMin(), rect.yMax(), border.y, border.w);
    // Texture borders are not shrunk with the local ones, so on a small rect the corners are
    // scaled down whole rather than cropped.
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z,
                                  uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w,
                                  uv.yMax()};
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Drops slices without area, such as those of a zero border or the middle when borders
            // meet. Quads are appended; the caller clears `out`.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.push_back({Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                           Rect::MinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]})});
        }
    }
}

void AddQuads(const std::vector<ImageQuad>& quads, const Color& color, UiMeshPart& part) {
    for (const ImageQuad& q : quads)
        AddQuad(part, q.position, q.uv, color);
}

void AddFilledQuads(const std::vector<ImageQuad>& quads, const Rect& rect,
                    const FillSettings& settings, const Color& color, UiMeshPart& part) {
    if (rect.empty() || settings.amount <= 0.0f) return;
    // A full fill skips clipping and keeps the plain quads.
    if (settings.amount >= 1.0f) {
        AddQuads(quads, color, part);
        return;
    }
    FillSettings fill = settings;
    const bool linear =
        fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical;
    // Linear fills have two origins and radial ones four; an origin of 3 on a horizontal fill
    // counts as 1, the right. This also keeps the table lookups in RadialFrameOf in range.
    fill.origin = std::clamp(fill.origin, 0, linear ? 1 : 3);
    if (linear)
        AddClipped(quads, rect, {LinearFillPlane(fill)}, color, part);
    else
        AddRadial(quads, rect, fill, color, part);
}

} // namespace engine
