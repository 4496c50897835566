// Ray casts that put the bot's blade on the fruit.
#include "app/autoplay/FruitSurface.h"

#include "engine/math/VectorOps.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace app::autoplay {

namespace {
// The knife casts at most this far (its ray's length).
constexpr float KNIFE_RAY_LENGTH = 100.0f;
} // namespace

engine::Vector3 SurfacePointToward(const engine::Vector3& centre, const engine::Vector3& up,
                                   const engine::Vector3& viewer, float polarAngle, float radius,
                                   std::uint32_t layerMask) {
    engine::Vector3 side = engine::ProjectOnPlane(viewer - centre, up);
    // A viewer straight above or below: any side will do, but always the same one.
    side = engine::SqrMagnitude(side) > 1e-8f ? engine::Normalized(side)
                                              : engine::Normalized(engine::Cross(up, engine::vec3::right));
    const engine::Vector3 outward = up * std::cos(polarAngle) + side * std::sin(polarAngle);
    const float start = 2.0f * radius;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine::Ray{centre + outward * start, -outward}, hit, start, layerMask))
        return centre + outward * radius;
    return hit.point;
}

bool BladeReaches(const engine::Camera& camera, engine::Vector2 screenPoint, const engine::Vector3& target,
                  float reach, std::uint32_t layerMask) {
    engine::RaycastHit hit;
    const engine::Ray ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    return engine::Physics::Raycast(ray, hit, KNIFE_RAY_LENGTH, layerMask) && engine::Distance(hit.point, target) <= reach;
}

} // namespace app::autoplay
