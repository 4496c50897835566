// Vertex and triangle layout of one peel strip layer (see PeelStripLayout.h).
#include "peeling/PeelStripLayout.h"

#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

using Index = std::uint32_t;

void Tri(std::vector<Index>& list, Index a, Index b, Index c) {
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

void AddVertex(PeelLayerLists& out, const Vector3& position, const Vector3& normal,
               const Vector2& uv) {
    out.vertices.push_back(position);
    out.normals.push_back(normal);
    out.uvs.push_back(uv);
}

// +1 for the outer layer (it faces along the fiber normal), -1 for the inner one.
float FaceSign(PeelLayer layer) {
    return layer == PeelLayer::Outer ? 1.0f : -1.0f;
}

// -- Vertices -------------------------------------------------------------------------------------

// Indices 4i .. 4i + 3: down and up edge of the broad face, then the same two moved through
// the layer's thickness. The side normals are ±upOffset, deliberately not normalised.
void AddFiberRow(PeelLayerLists& out, const PeelFiberStruct& f, const PeelLayerParams& p) {
    const bool outer = p.layer == PeelLayer::Outer;
    const Vector3 down = outer ? f.DownPosFront : f.DownPosBack;
    const Vector3 up = outer ? f.UpPosFront : f.UpPosBack;
    const Vector3 face = f.normal * FaceSign(p.layer);
    const Vector3 through = -face * p.layerThickness;
    AddVertex(out, down, face, f.uv_D);
    AddVertex(out, up, face, f.uv_U);
    AddVertex(out, down + through, -f.upOffset, f.uv_D);
    AddVertex(out, up + through, f.upOffset, f.uv_U);
}

// 2a vertices: for k = 1..a a rim vertex and its partner through the layer, swept half a turn
// about the fiber's normal from beside its up edge to beside its down edge. `direction` is -1
// for the start cap (behind the strip) and +1 for the end cap (ahead of it).
void AddCapRim(PeelLayerLists& out, const PeelFiberStruct& f, const Vector3& centre,
               const PeelLayerParams& p, float direction) {
    const Vector3 face = f.normal * FaceSign(p.layer);
    for (int k = 1; k <= p.arcN; ++k) {
        const float degrees = direction * 180.0f * float(k) / float(p.arcN + 1);
        const Vector3 r = RotateAboutAxis(f.upOffset, f.normal, degrees);
        const Vector3 rim = centre + r + face * p.halfThickness;
        AddVertex(out, rim, face, f.uv_D);
        AddVertex(out, rim - face * p.layerThickness, r, f.uv_D);
    }
}

// -- Triangles ------------------------------------------------------------------------------------

// Broad face, down side and up side between the rows starting at p and q = p + 4.
void AddSegment(std::vector<Index>& t, PeelLayer layer, Index p) {
    const Index q = p + 4;
    if (layer == PeelLayer::Outer) {
        Tri(t, p, p + 1, q);
        Tri(t, q, p + 1, q + 1);
        Tri(t, q + 2, p + 2, p);
        Tri(t, q + 2, p, q);
        Tri(t, q + 1, p + 1, p + 3);
        Tri(t, q + 1, p + 3, q + 3);
    } else {
        Tri(t, p, q, p + 1);
        Tri(t, p + 1, q, q + 1);
        Tri(t, p + 2, q + 2, p);
        Tri(t, p, q + 2, q);
        Tri(t, p + 1, q + 1, p + 3);
        Tri(t, p + 3, q + 1, q + 3);
    }
}

// One cap's fan: centre c, the first previous pair (po, pi), rim pair k at firstPair + 2k − 2,
// and the closing pair (zo, zi).
struct CapFan {
    Index c, po, pi, firstPair, zo, zi;
};

// The start cap of the outer layer and the end cap of the inner layer wind one way
// (`mirrored` false); the other two caps wind the other way.
void AddCap(std::vector<Index>& t, CapFan fan, int arcN, bool mirrored) {
    Index po = fan.po, pi = fan.pi;
    for (int k = 1; k <= arcN; ++k) {
        const Index ko = fan.firstPair + Index(2 * k - 2);
        const Index ki = ko + 1;
        if (!mirrored) {
            Tri(t, po, fan.c, ko);
            Tri(t, pi, po, ki);
            Tri(t, po, ko, ki);
        } else {
            Tri(t, fan.c, po, ko);
            Tri(t, po, pi, ki);
            Tri(t, po, ki, ko);
        }
        po = ko;
        pi = ki;
    }
    if (!mirrored) {
        Tri(t, pi, po, fan.zi);
        Tri(t, po, fan.zo, fan.zi);
    } else {
        Tri(t, po, pi, fan.zi);
        Tri(t, po, fan.zi, fan.zo);
    }
}

} // namespace

engine::Vector3 RotateAboutAxis(const Vector3& v, const Vector3& n, float degrees) {
    const float rad = degrees * engine::DEG2RAD;
    const float c = std::cos(rad), s = std::sin(rad);
    return v * c + engine::Cross(n, v) * s + n * (engine::Dot(n, v) * (1.0f - c));
}

void BuildPeelLayer(const PeelStripInput& strip, const PeelLayerParams& params, PeelLayerLists out) {
    out.vertices.clear();
    out.normals.clear();
    out.triangles.clear();
    out.uvs.clear();
    const PeelFiberStruct* fibers = strip.fibers;
    const int count = strip.count;
    if (count <= 0) return;

    const Index n = Index(count);
    const Index a = Index(params.arcN > 0 ? params.arcN : 0);
    const PeelFiberStruct& first = fibers[0];
    const PeelFiberStruct& last = fibers[count - 1];

    // Vertices: fiber rows, start cap (from 4n), end cap (from 4n + 2a).
    for (int i = 0; i < count; ++i)
        AddFiberRow(out, fibers[i], params);
    AddCapRim(out, first, strip.startCentre, params, -1.0f);
    AddCapRim(out, last, strip.endCentre, params, +1.0f);

    // Triangles: segments fiber by fiber, then the start cap, then the end cap.
    for (Index i = 0; i + 1 < n; ++i)
        AddSegment(out.triangles, params.layer, 4 * i);
    const bool outer = params.layer == PeelLayer::Outer;
    const CapFan start{0, 1, 3, 4 * n, 0, 2};
    const CapFan end{4 * n - 4, 4 * n - 3, 4 * n - 1, 4 * n + 2 * a, 4 * n - 4, 4 * n - 2};
    AddCap(out.triangles, start, int(a), !outer);
    AddCap(out.triangles, end, int(a), outer);
}
