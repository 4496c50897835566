// Quaternion construction, decomposition and interpolation with the engine's conventions.
// GLM is used only for the handedness-free parts (angleAxis, products, the matrix-to-quaternion
// conversion); everything that depends on handedness or on the Euler order is written here.
#include "engine/math/Rotation.h"

#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Below these sizes a direction or a rotation is treated as degenerate.
constexpr float MIN_LENGTH = 1e-5f;
constexpr float MIN_QUATERNION_LENGTH = 1e-6f;
// Below this cosine of the pitch, yaw and roll are one degree of freedom (about 0.006 degrees
// from straight up or down): the error of folding roll into yaw stays below 1e-4 radians.
constexpr float GIMBAL_COS_PITCH = 1e-4f;

float ToWrappedDegrees(float radians) {
    return Repeat(radians * RAD2DEG, 360.0f);
}

float Length(const Quaternion& q) {
    return std::sqrt(glm::dot(q, q));
}

// 180 degrees about a direction perpendicular to the unit vector from: the part of up
// perpendicular to it, or of right when from is vertical.
Quaternion HalfTurnPerpendicularTo(const Vector3& from) {
    Vector3 axis = ProjectOnPlane(vec3::up, from);
    if (Magnitude(axis) < 1e-3f) axis = ProjectOnPlane(vec3::right, from);
    return glm::angleAxis(PI, Normalized(axis));
}

} // namespace

Quaternion AngleAxis(float angleDegrees, const Vector3& axis) {
    const float length = Magnitude(axis);
    if (length < MIN_LENGTH) return quat::identity;
    return glm::angleAxis(angleDegrees * DEG2RAD, axis / length);
}

void ToAngleAxis(const Quaternion& q, float& angleDegrees, Vector3& axis) {
    const Quaternion n = Normalize(q);
    const Vector3 imaginary(n.x, n.y, n.z);
    const float sinHalf = Magnitude(imaginary);
    angleDegrees = ToWrappedDegrees(2.0f * std::atan2(sinHalf, n.w));
    axis = sinHalf > MIN_QUATERNION_LENGTH ? imaginary / sinHalf : vec3::right;
}

Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(y * DEG2RAD, vec3::up) * glm::angleAxis(x * DEG2RAD, vec3::right) *
           glm::angleAxis(z * DEG2RAD, vec3::forward);
}

Quaternion Euler(const Vector3& eulerDegrees) {
    return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

Vector3 EulerAngles(const Quaternion& q) {
    // With R = Ry(yaw) * Rx(pitch) * Rz(roll): the third column is
    // (cos p sin y, -sin p, cos p cos y) and the second row is (cos p sin r, cos p cos r, -sin p).
    const Quaternion n = Normalize(q);
    const float w = n.w, x = n.x, y = n.y, z = n.z;
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r12 = 2.0f * (y * z - w * x);
    const float cosPitch = std::sqrt(r02 * r02 + r22 * r22);
    // atan2 rather than asin(-r12): asin loses precision close to straight up and down.
    const float pitch = std::atan2(-r12, cosPitch);

    if (cosPitch < GIMBAL_COS_PITCH) {
        // First column: (cos(yaw -+ roll), 0, -sin(yaw -+ roll)) for pitch +-90.
        const float r00 = 1.0f - 2.0f * (y * y + z * z);
        const float r20 = 2.0f * (x * z - w * y);
        return {ToWrappedDegrees(pitch), ToWrappedDegrees(std::atan2(-r20, r00)), 0.0f};
    }
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    return {ToWrappedDegrees(pitch), ToWrappedDegrees(std::atan2(r02, r22)),
            ToWrappedDegrees(std::atan2(r10, r11))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = Magnitude(forward);
    if (forwardLength < MIN_LENGTH) return quat::identity;
    const Vector3 f = forward / forwardLength;

    // Left-handed: right = up x forward, so that up = +Y and forward = +Z give right = +X.
    const Vector3 side = Cross(up, f);
    const float sideLength = Magnitude(side);
    if (sideLength <= 1e-6f * Magnitude(up)) return FromToRotation(vec3::forward, f);
    const Vector3 right = side / sideLength;
    const glm::mat3 basis(right, Cross(f, right), f); // columns: the images of X, Y, Z
    return Normalize(glm::quat_cast(basis));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == vec3::zero || b == vec3::zero) return quat::identity;
    // The rotation by twice the angle between a and the half vector h is the one from a to b;
    // unlike acos(dot) this keeps full precision for small angles.
    const Vector3 half = a + b;
    const float halfLength = Magnitude(half);
    if (halfLength < MIN_LENGTH) return HalfTurnPerpendicularTo(a);
    const Vector3 h = half / halfLength;
    const Vector3 axis = Cross(a, h);
    return {Dot(a, h), axis.x, axis.y, axis.z};
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The half angle of the relative rotation by atan2, precise near 0 and near 180; the
    // conjugate (not the inverse) keeps the ratio right for quaternions that are not unit.
    const Quaternion relative = glm::conjugate(a) * b;
    const float sinHalf = Magnitude(Vector3(relative.x, relative.y, relative.z));
    return 2.0f * std::atan2(sinHalf, std::abs(relative.w)) * RAD2DEG;
}

Quaternion Normalize(const Quaternion& q) {
    const float length = Length(q);
    if (length < MIN_QUATERNION_LENGTH) return quat::identity;
    return q / length;
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; blending towards the nearer one takes the shorter arc.
    const Quaternion target = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + target * t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion target = Dot(a, b) < 0.0f ? -b : b;
    // The arc between the two as seen from the origin, by Kahan's formula (precise when they
    // are close, where acos of the dot product is not).
    const float arc = 2.0f * std::atan2(Length(a - target), Length(a + target));
    const float sinArc = std::sin(arc);
    if (sinArc < MIN_QUATERNION_LENGTH) return LerpUnclamped(a, target, t);
    const float wa = std::sin((1.0f - t) * arc) / sinArc;
    const float wb = std::sin(t * arc) / sinArc;
    return Normalize(a * wa + target * wb);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle <= maxDegreesDelta) return to; // exactly, not a slerp that lands close to it
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

} // namespace engine
