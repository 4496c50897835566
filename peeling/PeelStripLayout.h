// The mesh layout of one layer of a peel strip: four vertices per fiber (the broad face's two
// edges and the layer's inner edges), the rounded start and end caps as fans of rim pairs,
// and the triangles of the broad face, both sides and both caps. The outer layer faces along
// the fibers' normals and the inner layer against them; with frontThickness + backThickness
// = 2 × half_thickness their inner vertices coincide, so the two layers meet in one surface.
//
// With n fibers and a rim points per cap a layer has 4n + 4a vertices and 6n + 6a − 2
// triangles. Plain function of its inputs: it runs on the mesh workers.
#pragma once

#include "engine/math/Types.h"
#include "peeling/PeelFiberStruct.h"

#include <cstdint>
#include <vector>

enum class PeelLayer { Outer, Inner };

// The four lists one layer is built into (owned by the caller, cleared by the build).
struct PeelLayerLists {
    std::vector<engine::Vector3>& vertices;
    std::vector<engine::Vector3>& normals;
    std::vector<std::uint32_t>& triangles;
    std::vector<engine::Vector2>& uvs;
};

struct PeelLayerParams {
    PeelLayer layer = PeelLayer::Outer;
    int arcN = 0;                // rim points per rounded end
    float halfThickness = 0.0f;  // half the strip's thickness
    float layerThickness = 0.0f; // this layer's own thickness (front or back)
};

// The strip as a layer build reads it: the fibers' copies and the centres of its rounded
// ends (the first and the last fiber's shifted points), which only the caps use.
struct PeelStripInput {
    const PeelFiberStruct* fibers = nullptr;
    int count = 0;
    engine::Vector3 startCentre{0.0f};
    engine::Vector3 endCentre{0.0f};
};

// Fills `out` for the strip's fibers. No fibers give empty lists.
void BuildPeelLayer(const PeelStripInput& strip, const PeelLayerParams& params, PeelLayerLists out);

// v turned about the unit axis n by `degrees` (Rodrigues' formula).
engine::Vector3 RotateAboutAxis(const engine::Vector3& v, const engine::Vector3& n, float degrees);
