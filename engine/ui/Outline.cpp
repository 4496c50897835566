/*
 * Builds eight offsets from effectDistance and hands them to AddCopiesBehind.
 */
#include "engine/ui/Outline.h"

#include "engine/core/FieldCodec.h"

#include <array>
#include <cmath>

namespace engine {

PP_DEFINE_TYPE(Outline)

void Outline::ModifyMesh(UiMesh& mesh) const {
    // Signs are dropped: (-2, 3) and (2, -3) give the same outline.
    const float x = std::abs(effectDistance.x), y = std::abs(effectDistance.y);
    const std::array<Vector2, 8> offsets{
        {{x, 0}, {-x, 0}, {0, y}, {0, -y}, {x, y}, {-x, y}, {x, -y}, {-x, -y}}};
    AddCopiesBehind(mesh, offsets);
}

} // namespace engine
