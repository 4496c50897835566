// Ray casts and sphere sweeps. Bullet's broadphase and shape tests find the candidates; the
// hits on spheres, boxes and triangles are then computed exactly here (Bullet's general convex
// ray test is off by up to a millimetre on a unit sphere, and its normals of scaled meshes
// ignore the scale). Sphere sweeps against triangle meshes bypass Bullet's convex sweep, which
// tests every triangle in the sweep's box with a slow general method (see MeshSweep.h).
#include "engine/core/GameObject.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/MeshSweep.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryMath.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct QueryFilter {
    std::uint32_t layerMask;
    bool triggers;
    bool skipConcave; // sweeps that test triangle meshes themselves

    bool Accepts(const ColliderProxy& p) const {
        if (p.collider->isTrigger() && !triggers) return false;
        const int layer = p.collider->gameObject()->layer();
        return layer >= 0 && layer < 32 && ((layerMask >> unsigned(layer)) & 1u) != 0;
    }
    // Bodies pass here; their colliders are tested one by one as Bullet reports them.
    bool AcceptsObject(const btCollisionObject& o) const {
        if (o.getUserIndex() != COLLIDER_OBJECT) return o.getUserIndex() == BODY_OBJECT;
        const auto& p = *static_cast<const ColliderProxy*>(o.getUserPointer());
        return Accepts(p) && !(skipConcave && p.concave);
    }
};

// The collider behind a Bullet result: a standalone object, or a child of a body's compound
// (Bullet reports the child's index as the "triangle" of a compound).
ColliderProxy* Resolve(const btCollisionObject& o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o.getUserIndex() == COLLIDER_OBJECT) return static_cast<ColliderProxy*>(o.getUserPointer());
    if (o.getUserIndex() != BODY_OBJECT || !info) return nullptr;
    const auto& body = *static_cast<const BodyProxy*>(o.getUserPointer());
    const int child = info->m_triangleIndex;
    if (child < 0 || child >= int(body.children.size())) return nullptr;
    return body.children[std::size_t(child)];
}

struct Found {
    ColliderProxy* proxy = nullptr;
    ShapeHit hit;
    int triangle = -1;
};

// World corners of a triangle of a standalone mesh collider.
void WorldTriangle(const ColliderProxy& p, int index, Vector3 (&w)[3]) {
    p.mesh->Triangle(index, w);
    const btTransform& pose = p.object->getWorldTransform();
    const btVector3 scale = p.shape->getLocalScaling();
    for (Vector3& v : w)
        v = FromBt(pose * (ToBt(v) * scale));
}

Vector3 FacingRay(const Vector3& normal, const Ray& ray) {
    const Vector3 n = Normalized(normal);
    return Dot(n, ray.direction) > 0.0f ? -n : n;
}

// The exact hit on the collider that Bullet reported at `fraction` of the ray.
bool Refine(const ColliderProxy& p, const Ray& ray, float length, float fraction,
            const btVector3& bulletNormal, int triangle, ShapeHit& hit) {
    const btTransform pose = ShapePose(*p.collider->transform(), p.geometry);
    switch (p.shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        return RaySphere(ray, FromBt(pose.getOrigin()),
                         static_cast<const btSphereShape&>(*p.shape).getRadius(), length, hit);
    case BOX_SHAPE_PROXYTYPE:
        return RayBox(ray, FromBt(pose.getOrigin()), FromBt(pose.getRotation()),
                      FromBt(static_cast<const btBoxShape&>(*p.shape).getHalfExtentsWithMargin()),
                      length, hit);
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
        if (triangle >= 0) {
            Vector3 w[3];
            WorldTriangle(p, triangle, w);
            if (RayTrianglePlane(ray, w[0], w[1], w[2], hit)) {
                hit.normal = FacingRay(hit.normal, ray);
                return true;
            }
        }
        break;
    default:
        break;
    }
    hit.distance = fraction * length; // hulls: Bullet's own answer
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = FacingRay(FromBt(bulletNormal), ray);
    return true;
}

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const Ray& ray, float length, QueryFilter filter)
        : ray_(ray), length_(length), filter_(filter) {
        // Triangles are one-sided, like the sweeps; hulls use the more precise of Bullet's two
        // convex ray tests.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        ColliderProxy* p = Resolve(*r.m_collisionObject, r.m_localShapeInfo);
        if (!p || !filter_.Accepts(*p)) return m_closestHitFraction;
        const int triangle =
            p->concave && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ShapeHit h;
        if (!Refine(*p, ray_, length_, r.m_hitFraction, r.m_hitNormalLocal, triangle, h))
            return m_closestHitFraction;
        const float fraction = h.distance / length_;
        if (fraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        found = {p, h, triangle};
        return fraction;
    }

    Found found;

private:
    Ray ray_;
    float length_;
    QueryFilter filter_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const Ray& ray, float length, QueryFilter filter)
        : ray_(ray), length_(length), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        ColliderProxy* p = Resolve(*r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!p || !filter_.Accepts(*p) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found.proxy = p;
        found.hit = {r.m_hitFraction * length_, FromBt(r.m_hitPointLocal),
                     FacingRay(FromBt(r.m_hitNormalLocal), ray_)};
        found.triangle =
            p->concave && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }

    Found found;

private:
    Ray ray_;
    float length_;
    QueryFilter filter_;
};

void Report(const Found& f, RaycastHit& hit) {
    const ColliderProxy& p = *f.proxy;
    hit.point = f.hit.point;
    hit.normal = f.hit.normal;
    hit.distance = f.hit.distance;
    hit.triangleIndex = f.triangle;
    hit.textureCoord = Vector2(0.0f);
    if (f.triangle >= 0 && p.mesh) {
        Vector3 w[3];
        WorldTriangle(p, f.triangle, w);
        hit.textureCoord =
            p.mesh->TextureCoord(f.triangle, Barycentric(f.hit.point, w[0], w[1], w[2]));
    }
    hit.collider = p.collider;
    hit.transform = p.collider->transform();
    hit.rigidbody = p.attached;
}

// The exact sweep against each standalone triangle mesh whose box the sphere passes through.
void SweepMeshes(const std::vector<std::unique_ptr<ColliderProxy>>& colliders, const Ray& ray,
                 float radius, float end, const QueryFilter& filter, Found& best) {
    const Vector3 grow(radius);
    for (const auto& p : colliders) {
        if (!p->object || !p->concave || !filter.Accepts(*p)) continue;
        const btBroadphaseProxy* box = p->object->getBroadphaseHandle();
        float enter = 0.0f, exit = 0.0f;
        if (!RayBoxSpan(ray, FromBt(box->m_aabbMin) - grow, FromBt(box->m_aabbMax) + grow, enter,
                        exit))
            continue;
        const float start = std::max(enter, 0.0f);
        const float stop = std::min(exit, end);
        if (start > stop) continue;
        ShapeHit h;
        int triangle = -1;
        auto& mesh = static_cast<btScaledBvhTriangleMeshShape&>(*p->shape);
        if (SweepSphereMesh(mesh, p->object->getWorldTransform(), ray, radius, start, stop, h,
                            triangle)) {
            end = h.distance;
            best = {p.get(), h, triangle};
        }
    }
}

bool Normalize(const Ray& ray, Ray& out) {
    const float length = Magnitude(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    out = {ray.origin, ray.direction / length};
    return true;
}

} // namespace

// Bullet needs finite rays, and a ray's precision is a fraction of its length: stop where the
// ray leaves the box around everything in the scene.
float PhysicsWorld::QueryLength(const Ray& ray, float maxDistance, float radius) const {
    if (!(maxDistance > 0.0f)) return 0.0f;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    const Vector3 grow(radius + 1.0f);
    float enter = 0.0f, exit = 0.0f;
    if (!RayBoxSpan(ray, FromBt(lo) - grow, FromBt(hi) + grow, enter, exit)) return 0.0f;
    return std::min(maxDistance, exit);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    Ray r;
    if (!Normalize(ray, r)) return false;
    Sync();
    const float length = QueryLength(r, maxDistance, 0.0f);
    if (length <= 0.0f) return false;
    RayCallback callback(r, length,
                         {layerMask, triggers == QueryTriggerInteraction::Collide, false});
    dynamics_->rayTest(ToBt(r.origin), ToBt(r.GetPoint(length)), callback);
    if (!callback.found.proxy) return false;
    Report(callback.found, hit);
    return true;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    Ray r;
    if (!Normalize(ray, r) || !(radius > 0.0f)) return false;
    Sync();
    const float length = QueryLength(r, maxDistance, radius);
    if (length <= 0.0f) return false;
    const QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide,
                             sweepMethod_ == MeshSweepMethod::Exact};
    SweepCallback callback(r, length, filter);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(r.origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(r.GetPoint(length)));
    dynamics_->convexSweepTest(&sphere, from, to, callback);
    Found best = callback.found;
    if (filter.skipConcave)
        SweepMeshes(colliders_, r, radius, best.proxy ? best.hit.distance : length, filter, best);
    if (!best.proxy) return false;
    Report(best, hit);
    return true;
}

} // namespace engine
