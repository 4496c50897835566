// InstantMeshMorf: a small authoring tool that blends two meshes of the same vertex count
// into the object's mesh holder: progress 0 gives mesh0, 1 gives mesh1. No game code calls it;
// it is offered to authored event lists and tools.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

#include <memory>

class InstantMeshMorf : public engine::Component {
    PP_COMPONENT(InstantMeshMorf, engine::Component)

    std::shared_ptr<engine::Mesh> mesh0;
    std::shared_ptr<engine::Mesh> mesh1;
    float progress = 0.0f; // blend factor, clamped to [0, 1] when used

    // Replaces the object's mesh by a copy of mesh0 with positions and normals blended towards
    // mesh1 (normals are not renormalised). Logs "mesh vertex count dont match" and changes
    // nothing when the counts differ.
    void MorfNow();

    static void Reflect(engine::TypeBuilder<InstantMeshMorf>& t);
};
