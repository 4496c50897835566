// Bullet shapes for colliders (private to engine/physics): made once per placement, then
// fitted to the collider's world scale whenever that changes.
#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/BakedMesh.h"
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace engine {

// The shape for `geometry`. A mesh gives its triangle tree unless `asHull` or its own convex
// flag asks for the convex hull; `concave` tells which. A missing or empty mesh gives an empty
// shape that nothing hits.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry, BakedMesh* mesh,
                                            bool asHull, bool& concave);
// Sizes the shape to the collider's world scale (boxes scale per axis, spheres by the largest
// factor, meshes by their local scaling).
void FitShape(btCollisionShape& shape, const ColliderGeometry& geometry, const Vector3& worldScale);
// The shape's world pose: the transform's rotation, at the geometry's centre.
btTransform ShapePose(const Transform& transform, const ColliderGeometry& geometry);

// Volume used to share a body's mass among its colliders (boxes of their bounds for hulls).
float ShapeVolume(const btCollisionShape& shape);

} // namespace engine
