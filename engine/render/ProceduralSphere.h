// ProceduralSphere: fills the object's MeshFilter with a UV sphere when the object wakes,
// with a vertex-alpha gradient from bottom to top, the way skin shaders read it (1 skin,
// 0 flesh). Used by the render test scene and by tests; real produce comes from the baker.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {

struct SphereShape {
    float radius = 0.5f;
    int longitudeSegments = 48;
    int latitudeSegments = 32;
    // Vertex alpha below `blendStart` is bottomAlpha, above `blendEnd` topAlpha, smooth
    // between; heights are in units of the radius (-1 bottom, 1 top).
    float bottomAlpha = 0.0f;
    float topAlpha = 1.0f;
    float blendStart = -0.25f;
    float blendEnd = 0.25f;
    Color color{1, 1, 1, 1}; // vertex colour; alpha is replaced by the gradient

    static void Reflect(TypeBuilder<SphereShape>& t);
};

// Positions, outward normals, texture coordinates (u around, v up), colours with the
// gradient, triangles wound clockwise as seen from outside; bounds computed.
std::shared_ptr<Mesh> MakeSphereMesh(const SphereShape& shape);

class ProceduralSphere final : public Component {
    PP_COMPONENT(ProceduralSphere, Component)

    SphereShape shape;

    void Awake() override;

    static void Reflect(TypeBuilder<ProceduralSphere>& t);
};

} // namespace engine
