#include "engine/ui/Shadow.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace engine {

PP_DEFINE_TYPE(Shadow)

void Shadow::Reflect(TypeBuilder<Shadow>& t) {
    t.Field<&Shadow::effectColor>("effectColor")
        .Field<&Shadow::effectDistance>("effectDistance")
        .Field<&Shadow::useGraphicAlpha>("useGraphicAlpha");
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    const Vector2 offsets[] = {effectDistance};
    AddCopiesBehind(mesh, offsets);
}

void Shadow::AddCopiesBehind(UiMesh& mesh, std::span<const Vector2> offsets) const {
    // In place, in the part's own lists (drawn every frame, so their room is kept): the
    // original moves to the last block, drawn on top, and the copies fill the blocks before it.
    const std::size_t copies = offsets.size() + 1;
    for (UiMeshPart& part : mesh.parts) {
        const std::size_t n = part.vertices.size(), m = part.indices.size();
        part.vertices.resize(n * copies);
        part.indices.resize(m * copies);
        const std::size_t last = offsets.size();
        std::copy_n(part.vertices.begin(), n, part.vertices.begin() + std::ptrdiff_t(last * n));
        for (std::size_t k = copies; k-- > 0;)
            for (std::size_t i = 0; i < m; ++i)
                part.indices[k * m + i] = part.indices[i] + std::uint32_t(k * n);
        for (std::size_t k = 0; k < last; ++k)
            for (std::size_t i = 0; i < n; ++i) {
                UiVertex v = part.vertices[last * n + i];
                v.position += offsets[k];
                const float alpha = useGraphicAlpha ? v.color.a : 1.0f;
                v.color = effectColor;
                v.color.a *= alpha;
                part.vertices[k * n + i] = v;
            }
    }
}

} // namespace engine
