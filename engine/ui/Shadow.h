// Shadow: draws a copy of the graphic's mesh behind it, offset by effectDistance (canvas
// units) in effectColor; the default is the interface's drop shadow, #00000066 down and to
// the right. Outline derives from it.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/MeshEffect.h"

#include <span>

namespace engine {

class Shadow : public MeshEffect {
    PP_COMPONENT(Shadow, MeshEffect)

    Color effectColor{0.0f, 0.0f, 0.0f, 0.4f};
    Vector2 effectDistance{3.0f, -3.0f};
    // The copy's alpha is also multiplied by the graphic's own (so it fades with it).
    bool useGraphicAlpha = true;

    void ModifyMesh(UiMesh& mesh) const override;

    static void Reflect(TypeBuilder<Shadow>& t);

protected:
    // Puts one copy per offset behind the mesh, in that order.
    void AddCopiesBehind(UiMesh& mesh, std::span<const Vector2> offsets) const;
};

} // namespace engine
