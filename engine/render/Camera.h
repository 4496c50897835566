// Camera: a perspective view of the scene along the object's +Z (left-handed), drawn into the
// whole screen. Several cameras draw in order of `depth` (lowest first); each clears as its
// clear flags say and draws the layers in its culling mask.
//
// Screen points are pixels from the bottom-left of the screen (Screen::width() x height());
// the z of a screen point is the distance in front of the camera along its view axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera final : public Component {
    PP_COMPONENT(Camera, Component)

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    int cullingMask = -1; // bit per layer

    // The first enabled camera tagged "MainCamera" in the current world; without one, the
    // enabled camera drawn first (lowest depth). Null when there is no enabled camera.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // The ray from the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // The world point `screenPoint.z` in front of the camera under the screen point.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // Pixels of the world point; z is its distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // The view-space point at depth 1 under a screen point.
    Vector3 ViewDirection(const Vector3& screenPoint) const;
};

} // namespace engine
