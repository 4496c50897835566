/*
 * Builds a sphere as a grid of latitude rows and longitude columns, then joins neighbouring rows
 * with triangles. Awake reads `shape` once and gives the result to the object's MeshFilter, so a
 * later change of `shape` does not rebuild the mesh.
 */
#include "engine/render/ProceduralSphere.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Scalar.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PP_DEFINE_TYPE(ProceduralSphere)

void ProceduralSphere::Reflect(TypeBuilder<ProceduralSphere>& t) {
    t.Field<&ProceduralSphere::shape>("shape");
}

void SphereShape::Reflect(TypeBuilder<SphereShape>& t) {
    t.Field<&SphereShape::radius>("radius")
        .Field<&SphereShape::longitudeSegments>("longitudeSegments")
        .Field<&SphereShape::latitudeSegments>("latitudeSegments")
        .Field<&SphereShape::bottomAlpha>("bottomAlpha")
        .Field<&SphereShape::topAlpha>("topAlpha")
        .Field<&SphereShape::blendStart>("blendStart")
        .Field<&SphereShape::blendEnd>("blendEnd")
        .Field<&SphereShape::color>("color");
}

namespace {

float Smooth(float edge0, float edge1, float x) {
    // Equal or reversed edges give a hard step, which also avoids dividing by zero.
    if (edge1 <= edge0) return x < edge0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    // Eases in and out with zero slope at both edges: from -0.25 to 0.25, x = -0.125 gives t =
    // 0.25 and a result of about 0.156.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

std::shared_ptr<Mesh> MakeSphereMesh(const SphereShape& shape) {
    const int lon = std::max(shape.longitudeSegments, 3), lat = std::max(shape.latitudeSegments, 2);
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    for (int i = 0; i <= lat; ++i) {
        const float theta = PI * float(i) / float(lat); // 0 at the top
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam. The default 48 by 32 segments make 49 *
        // 33 = 1617 vertices.
        for (int j = 0; j <= lon; ++j) {
            const float phi = 2.0f * PI * float(j) / float(lon);
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            positions.push_back(n * shape.radius);
            normals.push_back(n);
            uvs.emplace_back(float(j) / float(lon), 1.0f - float(i) / float(lat));
            const float skin = Smooth(shape.blendStart, shape.blendEnd, n.y);
            Color c = shape.color;
            c.a = shape.bottomAlpha + (shape.topAlpha - shape.bottomAlpha) * skin;
            colors.push_back(c);
        }
    }
    // (a, b, c) runs along the ring then down: clockwise seen from outside. The triangle that
    // would be degenerate at each pole is left out.
    std::vector<std::uint32_t> indices;
    // A row holds lon + 1 vertices, seam included: with 48 segments, row 1 starts at index 49.
    const auto at = [lon](int i, int j) { return std::uint32_t(i * (lon + 1) + j); };
    for (int i = 0; i < lat; ++i) {
        for (int j = 0; j < lon; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            if (i > 0) indices.insert(indices.end(), {a, b, c});
            if (i < lat - 1) indices.insert(indices.end(), {b, d, c});
        }
    }
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

void ProceduralSphere::Awake() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    // SetMesh rather than SetSharedMesh: the mesh was made for this object, so a later `mesh()`
    // call need not copy it.
    filter->SetMesh(MakeSphereMesh(shape));
}

} // namespace engine
