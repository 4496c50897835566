// Conversions between the engine's GLM types and Bullet's (private to engine/physics). Both
// rotate vectors by the same quaternion formula, so values carry over component by component;
// handedness is a matter of interpretation that neither library bakes in.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Types.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// The world pose (rotation and translation) of a transform, without scale.
inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// The transform's world-pose version after reading its pose, as the version contract asks:
// a number taken while the pose is stale would not grow on the next change.
inline std::uint32_t ReadVersion(const Transform& t) {
    (void)t.localToWorldMatrix();
    return t.worldVersion();
}

} // namespace engine
