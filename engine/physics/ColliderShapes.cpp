/*
 * Turns a collider's geometry description into a Bullet shape, then sizes, places and weighs it.
 * MakeShape ignores the world scale, so FitShape has to run before the shape has its world size.
 * FitShape, ShapeVolume and the queries choose their path by Bullet's shape type, so a new kind of
 * shape needs a case in each.
 */
#include "engine/physics/ColliderShapes.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet keeps a box's margin inside its faces; a thin box (a peel strip's collider) needs a
// margin thinner than itself or its core turns inside out.
constexpr float BOX_MARGIN = 0.04f;
// Hulls grow by their margin; keep it small against the small objects of a kitchen table.
constexpr float HULL_MARGIN = 0.002f;
constexpr float MIN_SCALE = 1e-6f;

// Keeps each axis away from zero, since SweepSphereMesh divides by this scale. The sign survives,
// so mirrored meshes stay mirrored: -2 stays -2, 0 becomes 1e-6.
btVector3 SafeScale(const Vector3& s) {
    auto axis = [](float v) {
        return std::abs(v) < MIN_SCALE ? (v < 0.0f ? -MIN_SCALE : MIN_SCALE) : v;
    };
    return {axis(s.x), axis(s.y), axis(s.z)};
}

void FitBox(btBoxShape& box, const Vector3& size, const Vector3& scale) {
    btVector3 half = ToBt(glm::abs(size * scale) * 0.5f);
    half.setMax(btVector3(MIN_SCALE, MIN_SCALE, MIN_SCALE));
    // A box 0.02 thick has a half extent of 0.01, so its margin is 0.0025 and its core 0.0075; a
    // unit box keeps the full 0.04.
    const btScalar margin = std::min(BOX_MARGIN, 0.25f * half[half.minAxis()]);
    box.setMargin(margin);
    // Set after the margin, because setMargin itself adjusts these core dimensions.
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, BakedMesh* mesh, bool asHull,
                                            bool& concave) {
    concave = false;
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        return std::make_unique<btBoxShape>(ToBt(g.size * 0.5f));
    case ColliderGeometry::Kind::Sphere:
        return std::make_unique<btSphereShape>(g.radius);
    case ColliderGeometry::Kind::Mesh:
        break;
    }
    if (!mesh || mesh->empty()) return std::make_unique<btEmptyShape>();
    if (asHull || g.convex) {
        const auto& points = mesh->HullPoints();
        // The stride is a whole btVector3, which holds four scalars, not three.
        auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), int(points.size()),
                                                        int(sizeof(btVector3)));
        hull->setMargin(HULL_MARGIN);
        return hull;
    }
    concave = true;
    // The wrapper gives this collider its own scale over the shared tree. It does not own the
    // tree, so the BakedMesh must outlive the shape.
    return std::make_unique<btScaledBvhTriangleMeshShape>(&mesh->Tree(), btVector3(1, 1, 1));
}

void FitShape(btCollisionShape& shape, const ColliderGeometry& g, const Vector3& worldScale) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        FitBox(static_cast<btBoxShape&>(shape), g.size, worldScale);
        break;
    case SPHERE_SHAPE_PROXYTYPE: {
        const Vector3 s = glm::abs(worldScale);
        // Radius 0.5 under scale (1, -3, 2) gives 1.5.
        static_cast<btSphereShape&>(shape).setUnscaledRadius(
            std::max(g.radius * std::max({s.x, s.y, s.z}), 1e-6f));
        break;
    }
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
    case CONVEX_HULL_SHAPE_PROXYTYPE:
        shape.setLocalScaling(SafeScale(worldScale));
        break;
    default:
        break; // the empty shape has no size
    }
}

btTransform ShapePose(const Transform& transform, const ColliderGeometry& g) {
    return btTransform(ToBt(transform.rotation()), ToBt(transform.TransformPoint(g.center)));
}

float ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3.0f * SIMD_PI * r * r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 e = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin() * 2.0f;
        return e.x() * e.y() * e.z();
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        btVector3 lo, hi;
        // These bounds include the current scaling and margin, so the volume is right only after
        // FitShape.
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        return e.x() * e.y() * e.z();
    }
    default:
        // Triangle meshes and empty shapes count as no volume.
        return 0.0f;
    }
}

} // namespace engine
