#include "engine/physics/QueryMath.h"

#include "engine/math/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float PARALLEL = 1e-8f;

// The first time t >= 0 at which origin + t * direction is `radius` from `point`, when the
// path starts outside that distance and comes within it.
bool ReachPoint(const Ray& ray, const Vector3& point, float radius, float& t) {
    const Vector3 m = ray.origin - point;
    const float b = Dot(m, ray.direction);
    const float c = Dot(m, m) - radius * radius;
    if (c <= 0.0f || b >= 0.0f) return false; // starts within reach, or heads away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

// The same for the segment a-b (a capsule's side): the first time the path comes within
// `radius` of the segment's interior. Corners are ReachPoint's.
bool ReachSegment(const Ray& ray, const Vector3& a, const Vector3& b, float radius, float& t,
                  Vector3& contact) {
    const Vector3 e = b - a;
    const Vector3 m = ray.origin - a;
    const float ee = Dot(e, e);
    const float ed = Dot(e, ray.direction);
    const float em = Dot(e, m);
    const float qa = ee - ed * ed;
    if (qa < PARALLEL * ee) return false; // moving along the edge: the corners meet first
    const float qb = ee * Dot(m, ray.direction) - em * ed;
    const float qc = ee * (Dot(m, m) - radius * radius) - em * em;
    if (qc <= 0.0f || qb >= 0.0f) return false; // starts within reach of the line, or heads away
    const float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return false;
    t = (-qb - std::sqrt(disc)) / qa;
    const float s = em + t * ed; // position along the edge, scaled by ee
    if (s < 0.0f || s > ee) return false;
    contact = a + e * (s / ee);
    return true;
}

bool InsideTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                    const Vector3& n) {
    return Dot(Cross(b - a, p - a), n) >= 0.0f && Dot(Cross(c - b, p - b), n) >= 0.0f &&
           Dot(Cross(a - c, p - c), n) >= 0.0f;
}

// Whether the swept segment passes within `radius` of the triangle's bounding sphere: a cheap
// test that spares most triangles the edge and corner tests.
bool PathNear(const Ray& ray, float maxDistance, float radius, const Vector3& a, const Vector3& b,
              const Vector3& c) {
    const Vector3 mid = (a + b + c) * (1.0f / 3.0f);
    const float size =
        std::max({Dot(a - mid, a - mid), Dot(b - mid, b - mid), Dot(c - mid, c - mid)});
    const Vector3 m = mid - ray.origin;
    const float along = std::clamp(Dot(m, ray.direction), 0.0f, maxDistance);
    const Vector3 off = m - ray.direction * along;
    const float reach = radius + std::sqrt(size);
    return Dot(off, off) <= reach * reach;
}

// The earliest contact of the sphere with the triangle's edges and corners.
bool SweepBoundary(const Ray& ray, float radius, float maxDistance, const Vector3 (&corner)[3],
                   ShapeHit& hit) {
    float best = maxDistance;
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        float t = 0.0f;
        Vector3 contact;
        if (ReachSegment(ray, corner[i], corner[(i + 1) % 3], radius, t, contact) && t <= best) {
            best = t;
            hit.point = contact;
            found = true;
        }
        if (ReachPoint(ray, corner[i], radius, t) && t <= best) {
            best = t;
            hit.point = corner[i];
            found = true;
        }
    }
    if (!found) return false;
    hit.distance = best;
    hit.normal = (ray.GetPoint(best) - hit.point) / radius;
    return true;
}

} // namespace

bool RaySphere(const Ray& ray, const Vector3& center, float radius, float maxDistance,
               ShapeHit& hit) {
    float t = 0.0f;
    if (!ReachPoint(ray, center, radius, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - center) / radius;
    return true;
}

bool RayBox(const Ray& ray, const Vector3& center, const Quaternion& rotation,
            const Vector3& halfExtents, float maxDistance, ShapeHit& hit) {
    const Quaternion inverse = glm::conjugate(rotation);
    const Vector3 o = inverse * (ray.origin - center);
    const Vector3 d = inverse * ray.direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < PARALLEL) {
            if (std::abs(o[i]) > halfExtents[i]) return false;
            continue;
        }
        float t0 = (-halfExtents[i] - o[i]) / d[i];
        float t1 = (halfExtents[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        leave = std::min(leave, t1);
    }
    // An origin inside the box (enter < 0) is not a hit, like every other shape.
    if (enterAxis < 0 || enter > leave || enter < 0.0f || enter > maxDistance) return false;
    Vector3 local(0.0f);
    local[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = rotation * local;
    return true;
}

bool RayTrianglePlane(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                      ShapeHit& hit) {
    const Vector3 n = Normalized(Cross(b - a, c - a));
    const float along = Dot(n, ray.direction);
    if (std::abs(along) < PARALLEL) return false;
    const float t = Dot(n, a - ray.origin) / along;
    if (t < 0.0f) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    return true;
}

bool SweepSphereTriangle(const Ray& ray, float radius, float maxDistance, const Vector3& a,
                         const Vector3& b, const Vector3& c, ShapeHit& hit) {
    // Most triangles a sweep visits face away from it; cull them before any square root.
    const Vector3 cross = Cross(b - a, c - a);
    const float facing = Dot(cross, ray.direction);
    if (!(facing < 0.0f)) return false; // faces away (or is degenerate)
    const float inverseLength = 1.0f / std::sqrt(Dot(cross, cross));
    const Vector3 n = cross * inverseLength;
    const float approach = facing * inverseLength;
    const float height = Dot(n, ray.origin - a);
    if (height <= -radius) return false; // behind the plane, moving further back

    // Face: the sphere first touches the plane at `touch`; if that contact point lies on the
    // triangle nothing can touch earlier, since every contact lies in the plane.
    if (height >= radius) {
        const float touch = (radius - height) / approach;
        if (touch > maxDistance) return false;
        const Vector3 contact = ray.GetPoint(touch) - n * radius;
        if (InsideTriangle(contact, a, b, c, n)) {
            hit = {touch, contact, n};
            return true;
        }
    } else if (Distance(ClosestPointOnTriangle(ray.origin, a, b, c), ray.origin) < radius) {
        return false; // overlapping at the start
    }
    if (!PathNear(ray, maxDistance, radius, a, b, c)) return false;
    const Vector3 corner[3] = {a, b, c};
    return SweepBoundary(ray, radius, maxDistance, corner, hit);
}

bool RayBoxSpan(const Ray& ray, const Vector3& min, const Vector3& max, float& enter, float& exit) {
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ray.direction[i]) < PARALLEL) {
            if (ray.origin[i] < min[i] || ray.origin[i] > max[i]) return false;
            continue;
        }
        float t0 = (min[i] - ray.origin[i]) / ray.direction[i];
        float t1 = (max[i] - ray.origin[i]) / ray.direction[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    return enter <= exit && exit >= 0.0f;
}

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c) {
    // Voronoi regions of the corners, then the edges, then the face.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 Barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 q = ClosestPointOnTriangle(p, a, b, c);
    const Vector3 v0 = b - a, v1 = c - a, v2 = q - a;
    const float d00 = Dot(v0, v0), d01 = Dot(v0, v1), d11 = Dot(v1, v1);
    const float d20 = Dot(v2, v0), d21 = Dot(v2, v1);
    const float denom = d00 * d11 - d01 * d01;
    if (std::abs(denom) < 1e-20f) return {1.0f, 0.0f, 0.0f}; // degenerate: the first corner
    const float v = std::clamp((d11 * d20 - d01 * d21) / denom, 0.0f, 1.0f);
    const float w = std::clamp((d00 * d21 - d01 * d20) / denom, 0.0f, 1.0f - v);
    return {1.0f - v - w, v, w};
}

} // namespace engine
