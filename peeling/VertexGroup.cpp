// One cell of the skin mesh's vertex grid.
#include "peeling/VertexGroup.h"

#include "engine/core/FieldCodec.h"

VertexGroup::VertexGroup(int x, int y, int z, float scale)
    : groupPostion(static_cast<float>(x) * scale, static_cast<float>(y) * scale, static_cast<float>(z) * scale) {}

void VertexGroup::Add(int i) {
    tempVertexIndices.push_back(i);
}

void VertexGroup::Consolidate() {
    vertexIndices = std::move(tempVertexIndices);
    // A moved-from vector is only "valid but unspecified": make the drop explicit and give
    // the memory back.
    tempVertexIndices = {};
}

void VertexGroup::Reflect(engine::TypeBuilder<VertexGroup>& t) {
    t.Field<&VertexGroup::groupPostion>("groupPostion").Field<&VertexGroup::vertexIndices>("vertexIndices");
}
