// Where the key light's shadow map looks: an orthographic box along the light that holds
// every shadow caster. Casters count by their bounding spheres, so a turning fruit does not
// make the box breathe, and the box moves in whole texels, so still shadows do not shimmer.
#pragma once

#include "engine/math/Types.h"

#include <span>

namespace engine {

struct ShadowFrustum {
    Matrix4x4 viewProjection{1.0f}; // world to shadow clip space
    float texelWorld = 0.0f;        // world size of one shadow texel
    float depthRange = 0.0f;        // world units from the near plane to the far plane
};

// False when there is nothing to cast a shadow.
bool FitShadowFrustum(const Quaternion& lightRotation, std::span<const Bounds> casters, int mapSize,
                      ShadowFrustum& out);

} // namespace engine
