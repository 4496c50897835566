// One cross-section of a peel strip: placement at a knife hit and its derived corner points.
#include "peeling/PeelFiber.h"

#include "engine/core/Transform.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/RaycastHit.h"
#include "peeling/PeelBuilder.h"

using engine::Vector2;
using engine::Vector3;

PeelFiber::PeelFiber(const engine::RaycastHit& hit, const engine::Transform& root,
                     float peelHalfWidth, const Vector3& offsetFromRoot, float halfThickness)
    : half_thickness(halfThickness), halfPeelWidth(peelHalfWidth), rootOffset(offsetFromRoot) {
    normal = root.InverseTransformDirection(hit.normal);
    // The lift adds the root-local normal to the world hit point. The two normals differ once
    // the strip has curled, but over EXTRUDE_CONST (2 mm) the difference does not show, and
    // UpdateLastFibers places the newest fiber again with the world normal.
    basePoint = root.InverseTransformPoint(hit.point + normal * PeelBuilder::EXTRUDE_CONST);
    SetDefaultUpOffset();
    UpdateFiberExtendedElements();
}

void PeelFiber::SetDefaultUpOffset() {
    upOffset = engine::Normalized(engine::Cross(Vector3(0.0f, 1.0f, 0.0f), normal)) * halfPeelWidth;
    // The normalised cross product is either of unit length or zero (normal parallel to the
    // up axis), so half the width tells the two apart; comparing with the full width would
    // also catch unit vectors that rounding made a hair short.
    if (engine::Magnitude(upOffset) < halfPeelWidth * 0.5f)
        upOffset =
            engine::Normalized(engine::Cross(Vector3(0.0f, 0.0f, 1.0f), normal)) * halfPeelWidth;
}

void PeelFiber::UpdateFiberExtendedElements() {
    ShiftedPoint = basePoint + rootOffset;
    const Vector3 lift = normal * half_thickness;
    UpPosFront = ShiftedPoint + upOffset + lift;
    DownPosFront = ShiftedPoint - upOffset + lift;
    UpPosBack = ShiftedPoint + upOffset - lift;
    DownPosBack = ShiftedPoint - upOffset - lift;
}

void PeelFiber::UpdateUV(const Vector2& uvup, const Vector2& uvdown) {
    uv_U = uvup;
    uv_D = uvdown;
}
