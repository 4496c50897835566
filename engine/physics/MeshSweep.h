// The exact sphere sweep against a triangle mesh collider (private to engine/physics). The
// mesh's tree gives the triangles whose boxes the swept sphere passes through; each is tested
// exactly (face, edges, corners) in world space, so scale and rotation need no approximation.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/QueryMath.h"

#include <btBulletCollisionCommon.h>

namespace engine {

// The earliest contact of a sphere of `radius` moving along the ray with the scaled mesh placed
// at `pose`. Only travel within [start, end] is searched (the caller clips it to the mesh's
// box); distances are measured from the ray's origin.
bool SweepSphereMesh(btScaledBvhTriangleMeshShape& mesh, const btTransform& pose, const Ray& ray,
                     float radius, float start, float end, ShapeHit& hit, int& triangleIndex);

} // namespace engine
