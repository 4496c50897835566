// FruitSurface: where on the fruit the blade goes, found the way the knife itself finds the
// fruit: by casting rays against the fruit's collider. The bot aims at the point of a ring
// that faces the camera, on the meridian turned toward it.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace app::autoplay {

// The point of the fruit's surface at `polarAngle` radians from the top (`up`, a unit vector)
// on the side of the fruit turned toward `viewer`: a ray from outside the fruit toward
// `centre` against the colliders of `layerMask`. `radius` bounds the fruit around its centre;
// when the ray meets nothing (a shape that does not surround its centre) the point that far
// out in that direction stands in.
engine::Vector3 SurfacePointToward(const engine::Vector3& centre, const engine::Vector3& up,
                                   const engine::Vector3& viewer, float polarAngle, float radius,
                                   std::uint32_t layerMask);

// Whether the knife's ray through `screenPoint` meets the fruit within `reach` of `target`:
// the blade put there cuts where it was aimed (the point is not hidden behind another part of
// the fruit or off its edge).
bool BladeReaches(const engine::Camera& camera, engine::Vector2 screenPoint, const engine::Vector3& target,
                  float reach, std::uint32_t layerMask);

} // namespace app::autoplay
