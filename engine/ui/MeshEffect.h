// MeshEffect: a component that changes the mesh of the graphic on the same object after the
// graphic has filled it (drop shadows, outlines). Enabled effects apply in component order.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class UiMesh;

class MeshEffect : public Component {
    PP_COMPONENT(MeshEffect, Component)

    virtual void ModifyMesh(UiMesh& mesh) const = 0;
};

} // namespace engine
