// The geometry a graphic hands its canvas: parts of triangles in the element's local space
// (canvas units), one part per texture. The canvas maps them to screen pixels and appends
// them to its draw list, merging consecutive parts that share a texture into one draw call.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/UiDraw.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture2D;

struct UiMeshPart {
    const Texture2D* texture = nullptr; // null: plain white
    bool alphaOnly = false;             // the texture holds coverage in alpha (the font atlas)
    // Vertices come in quads of four (bottom-left, top-left, top-right, bottom-right), each a
    // bitmap meant to be seen texel for pixel: when the element is drawn at the canvas's own
    // scale, the canvas puts each quad on whole pixels at exactly its texel size.
    bool quads = false;
    std::vector<UiVertex> vertices; // positions in local space, canvas units
    std::vector<std::uint32_t> indices;
};

class UiMesh {
public:
    std::vector<UiMeshPart> parts;

    // The part to add to: the last one when it has the same texture and kind, else a new one.
    UiMeshPart& PartFor(const Texture2D* texture, bool alphaOnly = false, bool quads = false);
    // Empties the mesh; the parts' lists are kept for the next graphic (a canvas fills one mesh
    // for each of its graphics every frame).
    void Clear();
    std::size_t vertexCount() const;

private:
    std::vector<UiMeshPart> spare_;
};

// Working lists of the mask's cut, kept by their owner between frames.
struct UiClipScratch {
    std::vector<UiVertex> vertices, cutVertices, polygon, polygonScratch;
    std::vector<std::uint32_t> indices, cutIndices;
};

// Corners bottom-left, top-left, top-right, bottom-right; triangles wind clockwise on screen.
void AddQuad(UiMeshPart& part, const Rect& position, const Rect& uv, const Color& color);
// A convex polygon (clockwise, as the quads are) as a triangle fan.
void AddPolygon(UiMeshPart& part, std::span<const UiVertex> polygon);

// True when `localToScreen` neither rotates nor scales beyond the canvas's own scale, so one
// canvas unit is exactly `canvasScale` pixels along both axes.
bool IsPixelAligned(const Matrix4x4& localToScreen, float canvasScale);

// Appends `mesh` to `list`, positions mapped through `localToScreen` (x and y kept), cut to
// `clip` (screen pixels) when one is given, in `scratch` (or lists of its own without).
void AppendToDrawList(const UiMesh& mesh, const Matrix4x4& localToScreen, bool pixelAligned,
                      UiDrawList& list, const Rect* clip = nullptr, UiClipScratch* scratch = nullptr);

} // namespace engine
