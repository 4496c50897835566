/*
 * Keeps one mesh pointer for both the shared and the own mesh; `instanced_` records which it is,
 * so `mesh()` copies at most once until SetSharedMesh clears the flag.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(MeshFilter)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field<&MeshFilter::sharedMesh_>("mesh"); }

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    instanced_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!instanced_) {
        auto own = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
        if (sharedMesh_) own->name = sharedMesh_->name + " Instance";
        sharedMesh_ = std::move(own);
        instanced_ = true;
    }
    return sharedMesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    // Marked as own, so `mesh()` returns this very object instead of copying it.
    sharedMesh_ = std::move(mesh);
    instanced_ = true;
}

} // namespace engine
