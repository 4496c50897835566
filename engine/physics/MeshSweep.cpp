#include "engine/physics/MeshSweep.h"

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

// Works in the mesh's posed space (its rotation and position undone, its scale kept), where the
// sphere is still a sphere and each corner only needs scaling.
class TriangleSweeper final : public btTriangleCallback {
public:
    TriangleSweeper(const btVector3& scale, const Ray& ray, float radius, float end)
        : scale_(FromBt(scale)), ray_(ray), radius_(radius), best_(end) {}

    void processTriangle(btVector3* corner, int, int index) override {
        const Vector3 a = FromBt(corner[0]) * scale_;
        const Vector3 b = FromBt(corner[1]) * scale_;
        const Vector3 c = FromBt(corner[2]) * scale_;
        ShapeHit h;
        if (SweepSphereTriangle(ray_, radius_, best_, a, b, c, h)) { // never farther than best_
            hit = h;
            best_ = h.distance;
            triangle = index;
        }
    }

    ShapeHit hit;
    int triangle = -1;

private:
    Vector3 scale_;
    Ray ray_;
    float radius_;
    float best_;
};

} // namespace

bool SweepSphereMesh(btScaledBvhTriangleMeshShape& mesh, const btTransform& pose, const Ray& ray,
                     float radius, float start, float end, ShapeHit& hit, int& triangleIndex) {
    const btVector3 scale = mesh.getLocalScaling();
    const btTransform toPosed = pose.inverse();
    const Ray posed{FromBt(toPosed * ToBt(ray.origin)),
                    FromBt(toPosed.getBasis() * ToBt(ray.direction))};
    // The tree lives in the mesh's unscaled space, where the sphere is an ellipsoid: its box
    // there is the sphere's box divided by the scale.
    const btVector3 source = ToBt(posed.GetPoint(start)) / scale;
    const btVector3 target = ToBt(posed.GetPoint(end)) / scale;
    const btVector3 extent = btVector3(radius, radius, radius) / scale.absolute();
    TriangleSweeper sweeper(scale, posed, radius, end);
    mesh.getChildShape()->performConvexcast(&sweeper, source, target, -extent, extent);
    if (sweeper.triangle < 0) return false;
    hit = {sweeper.hit.distance, FromBt(pose * ToBt(sweeper.hit.point)),
           FromBt(pose.getBasis() * ToBt(sweeper.hit.normal))};
    triangleIndex = sweeper.triangle;
    return true;
}

} // namespace engine
