// Transform and camera matrices. Matrices are GLM's: column-major and applied to column vectors
// (world = M * local). Cameras look along their own +Z; the projections produce OpenGL clip
// space (depth -1 at the near plane, +1 at the far plane) with +X right and +Y up on screen.
// GLM's own lookAt and perspective assume a camera looking along -Z: do not mix them in.
#pragma once

#include "engine/math/Types.h"

namespace engine {

// Scale first, then rotate, then translate.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// m * (p, 1) divided by its w, so it also maps through a projection.
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
// m * (p, 1) without the divide, for affine matrices.
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point);
// m * (v, 0): direction vectors ignore the translation.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& vector);

// Projection of a camera looking along +Z: fovYDegrees is the full vertical field of view,
// aspect is width / height, near and far are positive distances along +Z.
Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
// Orthographic projection of the box [left, right] x [bottom, top] x [near, far] in view space.
Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far);
// World to view space for a camera at cameraPosition turned by cameraRotation: the inverse of
// the camera's rigid transform (its scale is ignored, as it must not distort the view).
Matrix4x4 ViewMatrix(const Vector3& cameraPosition, const Quaternion& cameraRotation);

} // namespace engine
