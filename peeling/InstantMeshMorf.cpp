// Blends two meshes into the object's mesh holder.
#include "peeling/InstantMeshMorf.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/render/MeshFilter.h"

PP_DEFINE_TYPE(InstantMeshMorf)

void InstantMeshMorf::Reflect(engine::TypeBuilder<InstantMeshMorf>& t) {
    t.Field<&InstantMeshMorf::mesh0>("mesh0").Field<&InstantMeshMorf::mesh1>("mesh1").Field<&InstantMeshMorf::progress>(
        "progress");
}

void InstantMeshMorf::MorfNow() {
    if (!mesh0 || !mesh1) return;
    if (mesh0->vertexCount() != mesh1->vertexCount()) {
        engine::Log::Error("mesh vertex count dont match");
        return;
    }
    auto* holder = GetComponent<engine::MeshFilter>();
    if (!holder) return;
    // The holder's previous mesh goes with its last owner; the new one is this object's own.
    holder->SetMesh(nullptr);

    auto blended = std::make_shared<engine::Mesh>(*mesh0);
    const float c = engine::Clamp01(progress);
    std::vector<engine::Vector3> positions = mesh0->vertices();
    std::vector<engine::Vector3> normals = mesh0->normals();
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = engine::Lerp(positions[i], mesh1->vertices()[i], c);
    // A mesh without normals on either side keeps what mesh0 had.
    if (normals.size() == positions.size() && mesh1->normals().size() == positions.size())
        for (std::size_t i = 0; i < normals.size(); ++i) normals[i] = engine::Lerp(normals[i], mesh1->normals()[i], c);
    blended->SetVertices(std::move(positions));
    blended->SetNormals(std::move(normals));
    blended->RecalculateBounds(); // the copy kept mesh0's box, and the renderer culls by it
    holder->SetMesh(std::move(blended));
}
