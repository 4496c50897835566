// MeshFilter: holds the mesh that the object's MeshRenderer draws. `sharedMesh` may be shared
// with other objects (a loaded asset); `mesh()` gives this object its own copy on first use,
// so that changing it (the peeled skin, the strip meshes) touches no other object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter final : public Component {
    PP_COMPONENT(MeshFilter, Component)

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // This object's own mesh: a copy of the shared one made on the first call (named
    // "<name> Instance"), or a new empty mesh when there is none. Later calls return it.
    const std::shared_ptr<Mesh>& mesh();
    // Makes `mesh` this object's own mesh (it is not copied).
    void SetMesh(std::shared_ptr<Mesh> mesh);

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool instanced_ = false;
};

} // namespace engine
