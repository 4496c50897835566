// VertexGroup: one cubic cell of the skin mesh's vertex grid: its centre and the indices of the
// vertices that fall into it. The prepared cells are stored with the peelable object (only
// `groupPostion` and `vertexIndices` are authored fields); `tempVertexIndices` exists only
// while the grid is being built.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

#include <vector>

class VertexGroup {
public:
    engine::Vector3 groupPostion{0.0f}; // centre in the mesh's local space: cell coordinates x cell size
    std::vector<int> vertexIndices;     // the cell's vertices, ascending
    std::vector<int> tempVertexIndices; // collects indices while the grid is built; empty afterwards

    VertexGroup() = default;
    // The cell at integer cell coordinates (x, y, z) of a grid with cells of edge `scale`.
    VertexGroup(int x, int y, int z, float scale);

    // Appends a vertex index to tempVertexIndices.
    void Add(int i);
    // Moves tempVertexIndices into vertexIndices and drops the temporary list.
    void Consolidate();

    static void Reflect(engine::TypeBuilder<VertexGroup>& t);
};
