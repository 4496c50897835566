#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/render/MeshFilter.h"

namespace engine {

PP_DEFINE_TYPE(MeshRenderer)

MeshFilter* MeshRenderer::meshFilter() const { return GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = meshFilter();
    const Bounds local = filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds{};
    return TransformBounds(local, transform()->localToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The extents of a box under a linear map are the absolute matrix times the extents.
    const Vector3 center = MultiplyPoint3x4(m, local.center);
    Vector3 extents(0.0f);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) extents[row] += std::abs(m[col][row]) * local.extents[col];
    return {center, extents};
}

} // namespace engine
