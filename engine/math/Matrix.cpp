// Transform and camera matrices, written out element by element so that the handedness is
// visible here rather than inherited from GLM's defaults.
#include "engine/math/Matrix.h"

#include "engine/math/Scalar.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    Matrix4x4 m(1.0f);
    for (int column = 0; column < 3; ++column)
        m[column] = Vector4(r[column] * scale[column], 0.0f);
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point) {
    const Vector4 p = m * Vector4(point, 1.0f);
    return Vector3(p) / p.w;
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point) {
    return Vector3(m * Vector4(point, 1.0f));
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& vector) {
    return glm::mat3(m) * vector;
}

Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far) {
    // Clip w is the view depth z (not -z as in right-handed GL), so +Z is in front. Clip z is
    // a * z + b with (a * near + b) / near = -1 and (a * far + b) / far = +1.
    const float focal = 1.0f / std::tan(fovYDegrees * DEG2RAD * 0.5f);
    const float depth = far - near;
    Matrix4x4 m(0.0f);
    m[0][0] = focal / aspect;
    m[1][1] = focal;
    m[2][2] = (far + near) / depth;
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * far * near / depth;
    return m;
}

Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far) {
    Matrix4x4 m(1.0f);
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[2][2] = 2.0f / (far - near);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[3][2] = -(far + near) / (far - near);
    return m;
}

Matrix4x4 ViewMatrix(const Vector3& cameraPosition, const Quaternion& cameraRotation) {
    // The inverse of a rotation followed by a translation: R^T * T(-position).
    const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(cameraRotation));
    Matrix4x4 m(inverseRotation);
    m[3] = Vector4(-(inverseRotation * cameraPosition), 1.0f);
    return m;
}

} // namespace engine
