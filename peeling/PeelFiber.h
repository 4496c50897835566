// PeelFiber: one cross-section of a peel strip, laid across the cut where the blade passed.
// Every position and direction is in the strip root's local space, so the strip can be
// turned and thrown as one object. The last five fields are derived from the others by
// UpdateFiberExtendedElements().
#pragma once

#include "engine/math/Types.h"

namespace engine {
struct RaycastHit;
class Transform;
} // namespace engine

class PeelFiber {
public:
    float half_thickness = 0.0f;     // half the strip's thickness (copied from the strip)
    float lastRecordedLength = 0.0f; // distance from the previous fiber when last moved
    engine::Vector3 basePoint{0.0f}; // where the blade cut, lifted slightly off the surface
    engine::Vector3 normal{0.0f};    // surface normal at the cut
    engine::Vector2 uv_U{0.0f};      // skin texture coordinate of the up edge
    engine::Vector2 uv_D{0.0f};      // skin texture coordinate of the down edge
    float halfPeelWidth = 0.0f;
    engine::Vector3 rootOffset{0.0f};   // sideways shift of the centre line from basePoint
    engine::Vector3 upOffset{0.0f};     // centre line to up edge: |upOffset| == halfPeelWidth
    engine::Vector3 ShiftedPoint{0.0f}; // basePoint + rootOffset
    engine::Vector3 UpPosFront{0.0f};   // ShiftedPoint + upOffset + normal * half_thickness
    engine::Vector3 DownPosFront{0.0f}; // ShiftedPoint - upOffset + normal * half_thickness
    engine::Vector3 UpPosBack{0.0f};    // ShiftedPoint + upOffset - normal * half_thickness
    engine::Vector3 DownPosBack{0.0f};  // ShiftedPoint - upOffset - normal * half_thickness

    // A fiber at a knife hit (world point and normal), expressed in `root`'s local space.
    PeelFiber(const engine::RaycastHit& hit, const engine::Transform& root, float peelHalfWidth,
              const engine::Vector3& offsetFromRoot, float halfThickness);

    // upOffset across the up axis (or the forward axis when the normal is vertical).
    void SetDefaultUpOffset();
    // Recomputes ShiftedPoint and the four edge points.
    void UpdateFiberExtendedElements();
    void UpdateUV(const engine::Vector2& uvup, const engine::Vector2& uvdown);
};
