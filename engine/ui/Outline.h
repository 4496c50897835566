// Outline: eight copies of the graphic's mesh behind it, offset by effectDistance along the
// axes and the diagonals, which reads as an outline of that width around text.
#pragma once

#include "engine/ui/Shadow.h"

namespace engine {

class Outline final : public Shadow {
    PP_COMPONENT(Outline, Shadow)

    void ModifyMesh(UiMesh& mesh) const override;
};

} // namespace engine
