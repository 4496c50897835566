/*
 * Collects a graphic's triangles in parts and turns them into screen-space vertices and draw
 * calls. A part is picked with PartFor and filled with AddQuad or AddPolygon; AppendToDrawList
 * then maps copies of the vertices, snaps bitmap quads when the caller says the element is pixel
 * aligned, cuts them if there is a clip, and rebases the indices onto the shared list. Clear moves
 * the parts to a spare pool that PartFor draws from.
 */
#include "engine/ui/UiMesh.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/UiClip.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

// Compares with the last part alone: joining an earlier one would draw the new triangles beneath
// those added since. The reference holds until the next PartFor or Clear, as growing `parts` may
// move its elements.
UiMeshPart& UiMesh::PartFor(const Texture2D* texture, bool alphaOnly, bool quads) {
    if (!parts.empty()) {
        UiMeshPart& last = parts.back();
        if (last.texture == texture && last.alphaOnly == alphaOnly && last.quads == quads)
            return last;
    }
    if (spare_.empty()) {
        parts.emplace_back();
    } else {
        parts.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    UiMeshPart& part = parts.back();
    part.texture = texture;
    part.alphaOnly = alphaOnly;
    part.quads = quads;
    return part;
}

void UiMesh::Clear() {
    for (UiMeshPart& part : parts) {
        // Emptied before they are pooled, since PartFor resets a spare's texture and flags but not
        // its lists; clear() keeps their capacity.
        part.vertices.clear();
        part.indices.clear();
        spare_.push_back(std::move(part));
    }
    parts.clear();
}

std::size_t UiMesh::vertexCount() const {
    std::size_t n = 0;
    for (const UiMeshPart& p : parts)
        n += p.vertices.size();
    return n;
}

void AddQuad(UiMeshPart& part, const Rect& position, const Rect& uv, const Color& color) {
    const auto base = std::uint32_t(part.vertices.size());
    part.vertices.push_back({{position.xMin(), position.yMin()}, {uv.xMin(), uv.yMin()}, color});
    part.vertices.push_back({{position.xMin(), position.yMax()}, {uv.xMin(), uv.yMax()}, color});
    part.vertices.push_back({{position.xMax(), position.yMax()}, {uv.xMax(), uv.yMax()}, color});
    part.vertices.push_back({{position.xMax(), position.yMin()}, {uv.xMax(), uv.yMin()}, color});
    // With 8 vertices already in the part, this adds 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        part.indices.push_back(base + i);
}

// `polygon` must not view part.vertices, which the insert may reallocate. Five points give three
// triangles: (0, 1, 2), (0, 2, 3) and (0, 3, 4).
void AddPolygon(UiMeshPart& part, std::span<const UiVertex> polygon) {
    if (polygon.size() < 3) return;
    const auto base = std::uint32_t(part.vertices.size());
    part.vertices.insert(part.vertices.end(), polygon.begin(), polygon.end());
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        part.indices.push_back(base);
        part.indices.push_back(base + i);
        part.indices.push_back(base + i + 1);
    }
}

bool IsPixelAligned(const Matrix4x4& m, float canvasScale) {
    // Grows with the scale, 0.00025 at 2.5, and stays at 0.0001 for scales below 1. Translation is
    // not tested, as snapping deals with it; a mirrored axis fails because its diagonal entry is
    // negative.
    const float tolerance = 1e-4f * std::max(canvasScale, 1.0f);
    return std::abs(m[0][1]) < tolerance && std::abs(m[1][0]) < tolerance &&
           std::abs(m[0][0] - canvasScale) < tolerance &&
           std::abs(m[1][1] - canvasScale) < tolerance;
}

namespace {

Vector2 ToScreen(const Matrix4x4& m, const Vector2& p) {
    const Vector4 s = m * Vector4(p, 0.0f, 1.0f);
    return {s.x, s.y};
}

// A texel-exact quad at whole pixels: its bottom-left corner rounded, its size the texels
// it shows (scale rounding elsewhere must not stretch a glyph by a fraction of a pixel).
void SnapQuad(UiVertex* quad, const Texture2D& texture) {
    const Vector2 corner = glm::round(quad[0].position);
    // A uv span of 0.0625 on a texture 256 texels wide is 16 pixels; with the corner at x 10.4 the
    // quad runs from 10 to 26.
    const Vector2 size = glm::round((quad[2].uv - quad[0].uv) *
                                    Vector2(float(texture.width()), float(texture.height())));
    quad[0].position = corner;
    quad[1].position = corner + Vector2(0.0f, size.y);
    quad[2].position = corner + size;
    quad[3].position = corner + Vector2(size.x, 0.0f);
}

void AddCall(UiDrawList& list, const UiMeshPart& part, std::uint32_t firstIndex,
             std::uint32_t count) {
    if (!list.calls.empty()) {
        UiDrawCall& last = list.calls.back();
        // The indices must follow on directly: a call at 0 with 6 indices absorbs 6 more starting
        // at 6 and becomes 12 long. `quads` is not compared, as snapping is already done by now.
        if (last.texture == part.texture && last.alphaOnly == part.alphaOnly &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    list.calls.push_back({part.texture, firstIndex, count, part.alphaOnly});
}

// The cut path, apart: it works in the scratch lists, the common uncut path in none.
void AppendClipped(const UiMeshPart& part, const Matrix4x4& localToScreen, bool pixelAligned,
                   const Rect& clip, UiDrawList& list, UiClipScratch& scratch) {
    std::vector<UiVertex>& vertices = scratch.vertices;
    vertices.clear();
    for (UiVertex v : part.vertices) {
        v.position = ToScreen(localToScreen, v.position);
        vertices.push_back(v);
    }
    // Cutting changes the vertex count, so the groups of four can be relied on only before it.
    if (pixelAligned && part.quads && part.texture)
        for (std::size_t i = 0; i + 4 <= vertices.size(); i += 4)
            SnapQuad(&vertices[i], *part.texture);
    std::vector<std::uint32_t>& indices = scratch.indices;
    indices.assign(part.indices.begin(), part.indices.end());
    // Cut after snapping: the window's edge is where the pixels stop, snapped or not.
    ClipTriangles(vertices, indices, clip, scratch);
    // After the swap inside ClipTriangles these references name the cut result. Nothing left means
    // no draw call.
    if (indices.empty()) return;
    const auto base = std::uint32_t(list.vertices.size());
    const auto firstIndex = std::uint32_t(list.indices.size());
    list.vertices.insert(list.vertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t index : indices)
        list.indices.push_back(base + index);
    AddCall(list, part, firstIndex, std::uint32_t(indices.size()));
}

} // namespace

void AppendToDrawList(const UiMesh& mesh, const Matrix4x4& localToScreen, bool pixelAligned,
                      UiDrawList& list, const Rect* clip, UiClipScratch* scratch) {
    std::optional<UiClipScratch> own;
    if (clip && !scratch) scratch = &own.emplace();
    for (const UiMeshPart& part : mesh.parts) {
        if (part.indices.empty()) continue;
        if (clip) {
            AppendClipped(part, localToScreen, pixelAligned, *clip, list, *scratch);
            continue;
        }
        const auto base = std::uint32_t(list.vertices.size());
        const auto firstIndex = std::uint32_t(list.indices.size());
        for (UiVertex v : part.vertices) {
            v.position = ToScreen(localToScreen, v.position);
            list.vertices.push_back(v);
        }
        // Starts at `base`, so quads appended earlier are not snapped again.
        if (pixelAligned && part.quads && part.texture)
            for (std::size_t i = base; i + 4 <= list.vertices.size(); i += 4)
                SnapQuad(&list.vertices[i], *part.texture);
        for (std::uint32_t index : part.indices)
            list.indices.push_back(base + index);
        AddCall(list, part, firstIndex, std::uint32_t(part.indices.size()));
    }
}

} // namespace engine
