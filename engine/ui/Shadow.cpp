#include "engine/ui/Shadow.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/UiMesh.h"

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
    for (UiMeshPart& part : mesh.parts) {
        const std::vector<UiVertex> original = std::move(part.vertices);
        const std::vector<std::uint32_t> originalIndices = std::move(part.indices);
        part.vertices.clear();
        part.indices.clear();
        auto append = [&](const Vector2* offset) {
            const auto base = std::uint32_t(part.vertices.size());
            for (UiVertex v : original) {
                if (offset) {
                    v.position += *offset;
                    const float alpha = useGraphicAlpha ? v.color.a : 1.0f;
                    v.color = effectColor;
                    v.color.a *= alpha;
                }
                part.vertices.push_back(v);
            }
            for (std::uint32_t i : originalIndices)
                part.indices.push_back(base + i);
        };
        for (const Vector2& offset : offsets)
            append(&offset);
        append(nullptr);
    }
}

} // namespace engine
