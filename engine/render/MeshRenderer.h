// MeshRenderer: draws the mesh of the object's MeshFilter, sub-mesh i with material i.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
    PP_COMPONENT(MeshRenderer, Renderer)

    // The object's MeshFilter, or null.
    MeshFilter* meshFilter() const;
    Bounds bounds() const override;
};

// The world-space box around a local box moved by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

} // namespace engine
