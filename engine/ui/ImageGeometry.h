// The geometry of images: a plain quad, nine slices that keep a sprite's borders unstretched
// (rounded corners), and the filled kind, which cuts those quads down to the filled part of
// the rect. Pure functions of rects and settings; the Image component calls them.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

#include <vector>

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Fill origins, as integers (the game stores them so):
//   Horizontal: 0 left, 1 right.          Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge it turns about).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (the direction it starts from).
struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1.0f; // 0..1
    bool clockwise = true;
};

// A piece of an image: where it goes (local units) and which part of the texture it shows.
struct ImageQuad {
    Rect position;
    Rect uv;
};

// Nine quads (fewer where a border is zero) of `rect`, the border widths given in local units
// and in texture coordinates as (left, bottom, right, top). Borders wider than the rect shrink
// in proportion so that opposite corners meet.
void SliceQuads(const Rect& rect, const Rect& uv, const Vector4& border, const Vector4& uvBorder,
                std::vector<ImageQuad>& out);

// The quads as they are.
void AddQuads(const std::vector<ImageQuad>& quads, const Color& color, UiMeshPart& part);

// The parts of the quads inside the filled region of `rect` (the rect the fill is measured
// against, normally the union of the quads). Radial fills turn in the rect's normalised space,
// so a fill of 0.25 covers a quarter of the rect's area whatever its shape.
void AddFilledQuads(const std::vector<ImageQuad>& quads, const Rect& rect, const FillSettings& fill,
                    const Color& color, UiMeshPart& part);

} // namespace engine
