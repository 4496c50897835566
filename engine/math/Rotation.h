// Rotations as unit quaternions with the engine's conventions: angles in degrees, Euler angles
// applied Z, then X, then Y (q = yaw * pitch * roll), and look rotations that map +Z (forward)
// onto the given direction. Rotating a vector is GLM's q * v, the standard formula:
// AngleAxis(90, vec3::up) * vec3::forward == vec3::right.
#pragma once

#include "engine/math/Types.h"

namespace engine {

// Rotation of angleDegrees about axis (normalised here; a zero axis gives identity).
Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
// The inverse of AngleAxis: angle in [0, 360), axis of unit length (+X for identity).
void ToAngleAxis(const Quaternion& q, float& angleDegrees, Vector3& axis);

// Roll about Z, then pitch about X, then yaw about Y, all in degrees.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& eulerDegrees);
// The Euler angles of q, each in [0, 360), such that Euler(EulerAngles(q)) is q. Pitch is
// kept in [-90, 90] (so x is in [0, 90] or [270, 360)); at a pitch of +-90 yaw and roll turn
// about the same axis and everything goes into yaw, with roll 0.
Vector3 EulerAngles(const Quaternion& q);

// The rotation whose +Z is forward and whose +Y is as close to up as possible. A zero forward
// gives identity; a forward parallel to up gives the shortest rotation from +Z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::up);
// The shortest rotation taking the direction from to the direction to. Opposite directions
// turn 180 degrees about the part of +Y perpendicular to from (+Y itself when from is
// horizontal, +X when from is vertical).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

float Dot(const Quaternion& a, const Quaternion& b);
// The angle in degrees, 0..180, of the rotation that takes a to b.
float Angle(const Quaternion& a, const Quaternion& b);
// q scaled to unit length; a (near) zero quaternion gives identity.
Quaternion Normalize(const Quaternion& q);
Quaternion Inverse(const Quaternion& q);

// Component-wise blend along the shorter arc, normalised. Lerp clamps t to [0, 1].
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Constant-speed interpolation along the shorter arc. Slerp clamps t to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegreesDelta degrees, without passing to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

} // namespace engine
