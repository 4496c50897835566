/*
 * Builds piece meshes by sweeping a meridian round the X axis. The constructor samples the
 * meridian into a table and derives the ring stations from it; after that the solid is only read,
 * so one instance can cut many pieces. BoardPieces and PlatePieces choose the ranges, and Piece
 * turns a range into skin, caps and sides, each a grid of points from Surface. These sheets share
 * no vertices, but they work from the same x and angle lists, so their edges meet.
 */
#include "tools/kitchen/CutProduce.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int TABLE_SAMPLES = 2000;
constexpr float STATION_STEP = 0.018f; // along the meridian, between skin rings
constexpr int CUT_RINGS = 4;           // rings of a cut face from the axis to the skin
constexpr float EPSILON = 1e-5f;
// A lengthwise cut face samples the flesh disc along a ray that turns slowly with x, so what
// repeats round the disc (seeds) repeats along the cut instead of smearing into stripes.
constexpr float SIDE_SWEEP = 7.5f; // radians per unit of x

// The angle runs from +V toward +U: at fraction 1, phi 0 gives (0.5, 1) and a quarter turn gives
// (1, 0.5).
Vector2 DiscUV(float fraction, float phi) {
    return Vector2(0.5f + 0.5f * fraction * std::sin(phi), 0.5f + 0.5f * fraction * std::cos(phi));
}

} // namespace

ProduceSolid::ProduceSolid(const ProduceShape& shape) : shape_(shape) {
    float length = 0.0f;
    std::vector<float> along;
    Vector2 previous = shape_.meridian(0.0f);
    for (int i = 0; i <= TABLE_SAMPLES; ++i) {
        const Vector2 p = shape_.meridian(float(i) / float(TABLE_SAMPLES));
        length += glm::length(p - previous);
        previous = p;
        tableX_.push_back(p.x);
        // A meridian that dips below zero is held at the axis, since a negative radius would put
        // the surface on the opposite side.
        tableR_.push_back(std::max(p.y, 0.0f));
        along.push_back(length);
    }
    xMin_ = tableX_.front();
    xMax_ = tableX_.back();
    // Rings are spaced by arc length, not by x, so steep ends are covered as densely as the flat
    // middle: a meridian 1 long asks for 55.6 steps and gets 56.
    const int steps = std::max(2, int(std::ceil(length / STATION_STEP)));
    std::size_t at = 0;
    for (int s = 0; s <= steps; ++s) {
        const float target = length * float(s) / float(steps);
        while (at + 1 < along.size() && along[at + 1] < target) ++at;
        const std::size_t next = std::min(at + 1, along.size() - 1);
        const float span = along[next] - along[at];
        const float f = span > 0.0f ? (target - along[at]) / span : 0.0f;
        stations_.push_back(tableX_[at] + (tableX_[next] - tableX_[at]) * f);
    }
    stations_.front() = xMin_;
    stations_.back() = xMax_;
}

float ProduceSolid::Radius(float x) const {
    if (x <= xMin_) return tableR_.front();
    if (x >= xMax_) return tableR_.back();
    const auto it = std::lower_bound(tableX_.begin(), tableX_.end(), x);
    const std::size_t hi = std::size_t(it - tableX_.begin());
    // The early returns leave x strictly between the ends, so lower_bound finds an entry past the
    // first and lo cannot wrap below zero.
    const std::size_t lo = hi - 1;
    const float span = tableX_[hi] - tableX_[lo];
    const float f = span > 0.0f ? (x - tableX_[lo]) / span : 0.0f;
    return tableR_[lo] + (tableR_[hi] - tableR_[lo]) * f;
}

Vector3 ProduceSolid::Surface(float x, float phi, float fraction) const {
    const float r = fraction * Radius(x) * shape_.relief(x, phi);
    return Vector3(x, r * shape_.stretchY * std::cos(phi), r * shape_.stretchZ * std::sin(phi));
}

std::vector<float> ProduceSolid::Stations(float x0, float x1) const {
    std::vector<float> xs{x0};
    // Stations within 0.0054 of a cut are left out, since they would make sliver quads beside the
    // ring placed on the cut itself. This also keeps the solid's end stations from being added
    // twice.
    const float gap = 0.3f * STATION_STEP;
    for (const float x : stations_)
        if (x > x0 + gap && x < x1 - gap) xs.push_back(x);
    xs.push_back(x1);
    return xs;
}

void ProduceSolid::AddSkin(KitMesh& m, const std::vector<float>& xs, const std::vector<float>& phis) const {
    m.NewGroup();
    m.UseSubMesh(0);
    const bool fullTurn = phis.back() - phis.front() >= FULL_TURN - EPSILON;
    std::vector<std::vector<std::uint32_t>> rows;
    for (const float x : xs) {
        std::vector<std::uint32_t> row;
        const float v = (x - xMin_) / (xMax_ - xMin_);
        for (std::size_t k = 0; k < phis.size(); ++k) {
            // The last column closes the turn with a copied position, because sin and cos at a
            // full turn need not give the same bits as at angle 0, and KitMesh welds normals on
            // exact bits. It stays a vertex of its own because its u is one turn further on.
            const bool seam = fullTurn && k + 1 == phis.size();
            const Vector3 p = seam ? m.position(row.front()) : Surface(x, phis[k], 1.0f);
            row.push_back(m.AddVertex(p, engine::Color::White(), Vector2(phis[k] / FULL_TURN, v)));
        }
        rows.push_back(std::move(row));
    }
    m.AddGrid(rows, [](const Vector3& p) { return Vector3(0.0f, p.y, p.z); });
}

void ProduceSolid::AddCap(KitMesh& m, float x, const std::vector<float>& phis, bool facingPlusX) const {
    m.NewGroup();
    m.UseSubMesh(1);
    const bool fullTurn = phis.back() - phis.front() >= FULL_TURN - EPSILON;
    std::vector<std::vector<std::uint32_t>> rows;
    const std::uint32_t centre = m.AddVertex(Vector3(x, 0.0f, 0.0f), engine::Color::White(), Vector2(0.5f));
    // The first row is the centre index repeated, so the innermost quads collapse to triangles and
    // AddTriangle drops their empty halves.
    rows.emplace_back(phis.size(), centre);
    for (int j = 1; j <= CUT_RINGS; ++j) {
        const float fraction = float(j) / float(CUT_RINGS);
        std::vector<std::uint32_t> row;
        for (std::size_t k = 0; k < phis.size(); ++k) {
            const bool seam = fullTurn && k + 1 == phis.size();
            const Vector3 p = seam ? m.position(row.front()) : Surface(x, phis[k], fraction);
            row.push_back(m.AddVertex(p, engine::Color::White(), DiscUV(fraction, phis[k])));
        }
        rows.push_back(std::move(row));
    }
    const Vector3 out(facingPlusX ? 1.0f : -1.0f, 0.0f, 0.0f);
    m.AddGrid(rows, [out](const Vector3&) { return out; });
}

void ProduceSolid::AddSide(KitMesh& m, const std::vector<float>& xs, float phi, bool atStart) const {
    m.NewGroup();
    m.UseSubMesh(1);
    std::vector<std::vector<std::uint32_t>> rows;
    for (const float x : xs) {
        std::vector<std::uint32_t> row;
        for (int j = 0; j <= CUT_RINGS; ++j) {
            const float fraction = float(j) / float(CUT_RINGS);
            row.push_back(m.AddVertex(Surface(x, phi, fraction), engine::Color::White(), DiscUV(fraction, phi + SIDE_SWEEP * x)));
        }
        rows.push_back(std::move(row));
    }
    // Out of the sector: against the turning direction at its start, along it at its end.
    const Vector3 along(0.0f, -std::sin(phi), std::cos(phi));
    // For a half from 0 to pi, along is +Z at the start and -Z at the end, so both sides face -Z.
    const Vector3 out = atStart ? -along : along;
    m.AddGrid(rows, [out](const Vector3&) { return out; });
}

CutPiece ProduceSolid::Piece(const PieceSpec& spec, const std::string& meshName) const {
    const float turn = spec.phi1 - spec.phi0;
    const bool fullTurn = turn >= FULL_TURN - EPSILON;
    const int columns = std::max(2, int(std::ceil(float(shape_.segments) * turn / FULL_TURN)));
    std::vector<float> phis;
    for (int k = 0; k <= columns; ++k) phis.push_back(spec.phi0 + turn * float(k) / float(columns));

    const std::vector<float> xs = Stations(spec.x0, spec.x1);
    KitMesh m;
    AddSkin(m, xs, phis);
    // Only cuts inside the solid get a cap; at its own ends the skin has to close by reaching
    // radius 0.
    if (spec.x0 > xMin_ + EPSILON) AddCap(m, spec.x0, phis, false);
    if (spec.x1 < xMax_ - EPSILON) AddCap(m, spec.x1, phis, true);
    if (!fullTurn) {
        AddSide(m, xs, spec.phi0, true);
        AddSide(m, xs, spec.phi1, false);
    }
    if (shape_.decorateLowEnd && spec.x0 <= xMin_ + EPSILON) {
        m.NewGroup();
        m.UseSubMesh(2);
        shape_.decorateLowEnd(m, *this);
    }
    // The decoration works in the solid's coordinates, so centring has to come after it, and its
    // vertices count in the bounds. Adding the returned centre puts the piece back in place.
    const Vector3 centre = m.BoundsCentre();
    m.Translate(-centre);
    return {m.Build(meshName, true, true), centre};
}

// Works from +X down, each cut becoming the next piece's upper end. With firstCut 0.2, thickness
// 0.15 and 3 parts the ranges are 0.2 to xMax_, 0.05 to 0.2, and xMin_ to 0.05. Nothing clamps the
// cuts, so the shape must keep them between its ends.
std::vector<PieceSpec> ProduceSolid::BoardPieces() const {
    std::vector<PieceSpec> pieces;
    const float t = shape_.thickness;
    float high = xMax_;
    for (int i = 0; i + 1 < shape_.parts; ++i) {
        const float cut = shape_.firstCut - t * float(i);
        pieces.push_back({cut, high, 0.0f, FULL_TURN});
        high = cut;
    }
    pieces.push_back({xMin_, high, 0.0f, FULL_TURN});
    return pieces;
}

std::vector<PieceSpec> ProduceSolid::PlatePieces() const {
    std::vector<PieceSpec> pieces;
    const float t = shape_.thickness;
    // Half the stack lies on either side of plateCentre: 5 slices of 0.15 round 0 run from 0.375
    // down to -0.375.
    const float top = shape_.plateCentre + 0.5f * t * float(shape_.plateSlices);
    for (int i = 0; i < shape_.plateSlices; ++i)
        pieces.push_back({top - t * float(i + 1), top - t * float(i), 0.0f, FULL_TURN});
    return pieces;
}

} // namespace bake
