/*
 * Converts between screen pixels and world space for a perspective camera, and enters the camera
 * in the world's RenderSystem while it is enabled. Both screen-to-world methods start from
 * ViewDirection, a view-space point at depth 1, and scale it to the depth they need.
 * WorldToScreenPoint goes the other way through the view and projection matrices, so field of view
 * and aspect must mean the same on both paths.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Matrix.h"
#include "engine/math/Scalar.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine {

PP_DEFINE_TYPE(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::clearFlags>("clearFlags")
        .Field<&Camera::backgroundColor>("backgroundColor")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::cullingMask>("cullingMask");
}

Camera* Camera::main() {
    // With no current world or no render system the answer is null, so callers can ask at any time
    // but must check.
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    RenderSystem* system = world->FindService<RenderSystem>();
    if (!system) return nullptr;
    const std::vector<Camera*> cameras = system->Cameras();
    for (Camera* c : cameras)
        if (c->gameObject()->tag == "MainCamera") return c;
    return cameras.empty() ? nullptr : cameras.front();
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Matrix4x4 Camera::projectionMatrix() const {
    return Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform()->position(), transform()->rotation());
}

Vector3 Camera::ViewDirection(const Vector3& screenPoint) const {
    // With a 90 degree field of view the tangent is 1. On a 200 x 100 screen the pixel (200, 50)
    // gives nx = 1 and ny = 0, hence (2, 0, 1).
    const float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    const float nx = 2.0f * screenPoint.x / float(pixelWidth()) - 1.0f;
    const float ny = 2.0f * screenPoint.y / float(pixelHeight()) - 1.0f;
    return {nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const Vector3 view = ViewDirection(screenPoint);
    const Quaternion rotation = transform()->rotation();
    // The view vector has z = 1, so multiplying by nearClipPlane lands exactly on the near plane.
    // It is normalized only for the direction.
    return {transform()->position() + rotation * (view * nearClipPlane), glm::normalize(rotation * view)};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    // Here z is depth along the view axis, not length along the ray, which is why the vector is
    // left unnormalized.
    return transform()->position() + transform()->rotation() * (ViewDirection(screenPoint) * screenPoint.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Vector3 view = MultiplyPoint3x4(worldToCameraMatrix(), worldPoint);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // Clip w is the view depth; a point on the camera plane has no screen position.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Behind the camera w is negative and x and y come out mirrored, so check the sign of z before
    // using them.
    return {(clip.x / w + 1.0f) * 0.5f * float(pixelWidth()), (clip.y / w + 1.0f) * 0.5f * float(pixelHeight()),
            view.z};
}

void Camera::OnEnable() { gameObject()->world().GetService<RenderSystem>().Register(this); }
void Camera::OnDisable() { gameObject()->world().GetService<RenderSystem>().Unregister(this); }

} // namespace engine
