// The skin deformer: set-up, the knife update up to the strip step, and the vertex operations.
#include "peeling/MeshPeeler.h"

#include "peeling/PeelableController.h"

#include "drav/Handy.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Debug.h"
#include "engine/render/MeshFilter.h"
#include "shell/MainGameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float HALF_WIDTH_PER_RADIUS = 1.07f; // standardHalfPeelWidth / brushRadius
constexpr float CELL_REACH = 0.87f;            // a cell's half-diagonal is about 0.87 of its edge
constexpr float FOLLOWING_ORIGIN_REACH = 100.0f; // far reference point of a following frame, in half-widths
constexpr float FRESH_ORIGIN_REACH = 1000.0f;    // the same for a fresh frame
constexpr float WIDTH_PER_SPREAD = 0.55f;        // measured half-width per unit of spread
constexpr float MIN_SKIN_ALPHA = 1e-3f;          // the least skin the soft edge leaves, and the shallowest cut mark
constexpr float CUT_MARK_SCALE = 0.2f;           // thick skin's alpha per soft-edge width from the cut, on either side
constexpr float SOFT_EDGE_PER_RADIUS = 0.5f;     // width of the skin's soft edge outside the brush, in brush radii
constexpr float PATH_STEP_PER_RADIUS = 0.5f;     // longest sub-step along the knife's path, in brush radii
constexpr float PATH_REACH_PER_RADIUS = 12.0f;   // a longer move is a jump of the knife, not a stroke
constexpr float DEBUG_RAY_LENGTH = 2.0f;
constexpr float DEBUG_RAY_SECONDS = 1.0f;
constexpr engine::Color DEBUG_RAY_COLOR{1.0f, 0.92f, 0.016f, 1.0f}; // yellow

// Squared distance from the brush centre: the ball of a direct hit.
struct SphereMeasure {
    Vector3 centre;
    float operator()(const Vector3& p) const { return engine::SqrMagnitude(p - centre); }
};

// Squared distance from the knife ray: the cylinder of a sweep hit.
struct TunnelMeasure {
    Vector3 origin;
    Vector3 direction; // unit
    float operator()(const Vector3& p) const { return engine::SqrMagnitude(engine::Cross(direction, p - origin)); }
};

void CheckGrid(const std::vector<VertexGroup>& cells, int vertexCount) {
    for (const VertexGroup& g : cells)
        for (const int v : g.vertexIndices)
            if (v < 0 || v >= vertexCount) throw std::runtime_error("vertex grid does not match the skin mesh");
}

} // namespace

PP_DEFINE_TYPE(MeshPeeler)

void MeshPeeler::Reflect(engine::TypeBuilder<MeshPeeler>& t) {
    t.Field<&MeshPeeler::brushRadius>("brushRadius")
        .Field<&MeshPeeler::peelDivisionLength>("peelDivisionLength")
        .Field<&MeshPeeler::rotationPerTravelUnit>("rotationPerTravelUnit")
        .Field<&MeshPeeler::rotationReductionMax>("rotationReductionMax")
        .Field<&MeshPeeler::curlAxisLean>("curlAxisLean")
        .Field<&MeshPeeler::curlAxisPitch>("curlAxisPitch")
        .Field<&MeshPeeler::extrusion>("extrusion")
        .Field<&MeshPeeler::arcVertices>("arcVertices")
        .Field<&MeshPeeler::widthSmoothingLerpRate>("widthSmoothingLerpRate")
        .Field<&MeshPeeler::positionSmoothingLerpRate>("positionSmoothingLerpRate")
        .Field<&MeshPeeler::fiberCountCutOffLimit>("fiberCountCutOffLimit")
        .Field<&MeshPeeler::lengthCutOffLimit>("lengthCutOffLimit")
        .Field<&MeshPeeler::lengthCutOff_deviation>("lengthCutOff_deviation")
        .Field<&MeshPeeler::angleCutOffLimit>("angleCutOffLimit")
        .Field<&MeshPeeler::dirtyThreshold_new>("dirtyThreshold_new")
        .Field<&MeshPeeler::dirtyThreshold_old>("dirtyThreshold_old")
        .Field<&MeshPeeler::innerRad>("innerRad")
        .Field<&MeshPeeler::vertexImpressionDistance>("vertexImpressionDistance");
}

void MeshPeeler::ResetStatics() {
    instance = nullptr;
    standardHalfPeelWidth = 0.0f;
}

bool MeshPeeler::ShowEjectLog() {
    return MainGameManager::Settings().showEjectLog;
}

bool MeshPeeler::DrawDebugRays() {
    return MainGameManager::Settings().drawDebugRays;
}

// ============================================================================================
// Set-up
// ============================================================================================

void MeshPeeler::Awake() {
    instance = this;
}

void MeshPeeler::Start() {
    StartRoutine(SetUp());
}

engine::Routine MeshPeeler::SetUp() {
    PeelableController* peelable = PeelableController::instance.get();
    if (!peelable) throw std::runtime_error("peelable not found");
    // A peelable whose grid was never prepared still sets up (its knife updates find no
    // cells); one without a skin, or with a grid made for another mesh, leaves the peeler
    // unusable rather than reading past the skin's vertices.
    engine::MeshFilter* skin = peelable->meshFilter.get();
    if (!skin) throw std::runtime_error("peelable has no skin mesh");
    CheckGrid(peelable->vertexGroupList, skin->mesh()->vertexCount());

    meshFilter = skin;
    viGroup = peelable->vertexGroupList;
    nearCells_.reserve(viGroup.size());
    currentProgress = 0.0f;
    standardHalfPeelWidth = brushRadius * HALF_WIDTH_PER_RADIUS;
    r2 = brushRadius * brushRadius;
    r1 = brushRadius * brushRadius * innerRad * innerRad;
    const float reach = std::abs(brushRadius) + PeelableController::unitLength * CELL_REACH;
    groupCheckDistance = reach * reach;
    CacheSkin();
    _highestPeelLength = 0.0f;
    PrepareVertexTargets();
    DecideNextCutOffLength();
    setUp_ = true;

    co_await engine::NextFrame();
    PeelBuilder::OnNewLevelStarting();
    // A strip this level began during the wait (a finger already down as the level starts)
    // went with the old ones: let the next knife update start a fresh one instead of feeding
    // a strip whose objects are gone.
    peelBuilder = nullptr;
}

void MeshPeeler::CacheSkin() {
    mesh = meshFilter->mesh();
    const std::size_t n = mesh->vertices().size();
    mesh->SetColors(std::vector<engine::Color>(n, engine::Color::White()));
    // Depth needs a normal per vertex; a skin stored without them gets smooth ones.
    if (mesh->normals().size() != n) mesh->RecalculateNormals();
    vertices = mesh->vertices();
    normals = mesh->normals();
    vcolors = mesh->colors();
    uvs = mesh->uv();
    if (uvs.size() != n) uvs.assign(n, Vector2(0.0f));
    touched_.clear();
    touched_.reserve(n);
}

void MeshPeeler::PrepareVertexTargets() {
    const engine::Transform& skin = *meshFilter->transform();
    gravityPoints.clear();
    for (const Vector3& world : PeelableController::gravityPoints) gravityPoints.push_back(skin.InverseTransformPoint(world));
    // Without any gravity point (the peelable failed before taking them) the skin collapses
    // to its own origin, the point the peelable would have chosen.
    if (gravityPoints.empty()) gravityPoints.emplace_back(0.0f);

    const std::size_t n = vertices.size();
    gravityPointIndices.assign(n, 0);
    depressedvertices.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t g = 0; g < gravityPoints.size(); ++g) {
            const float d = engine::Distance(vertices[v], gravityPoints[g]);
            if (d < best) {
                best = d;
                gravityPointIndices[v] = static_cast<int>(g);
            }
        }
        depressedvertices[v] = vertices[v] - normals[v] * vertexImpressionDistance;
    }
}

void MeshPeeler::DecideNextCutOffLength() {
    nextCutOffLength = DRAV::Handy::Deviate(lengthCutOffLimit, lengthCutOff_deviation);
}

// ============================================================================================
// Knife update
// ============================================================================================

void MeshPeeler::OnKnifeUpdate(const engine::RaycastHit& knifeHit, VertexOpMode opMode, const engine::Ray& ray) {
    if (!setUp_ || !meshFilter) return;

    // Every later use of the hit sees the lifted point.
    engine::RaycastHit hit = knifeHit;
    hit.point = hit.point + hit.normal * extrusion;
    if (DrawDebugRays()) engine::Debug::DrawRay(hit.point, hit.normal * DEBUG_RAY_LENGTH, DEBUG_RAY_COLOR, DEBUG_RAY_SECONDS);

    currentR2 = r2;
    currentR1 = r1;
    currentRG = groupCheckDistance;
    const Vector3 rchPoint = HitSpace(hit).InverseTransformPoint(hit.point);
    total = 0;
    dirty = 0.0f;
    distCumulitive = 0.0f;

    if (reachedInUpdate_.size() != vertices.size()) reachedInUpdate_.assign(vertices.size(), 0u);
    ++updateStamp_;

    const TravelFrame frame = MakeTravelFrame(hit, rchPoint);
    closestSqrDist = std::numeric_limits<float>::max();
    farthestSqrDist = 0.0f;
    uvUp = uvDown = Vector2(0.0f);

    CutAlongPath(hit, rchPoint, frame);
    RunVertexOperation(opMode, hit, ray, rchPoint, frame);
    lastContact_ = rchPoint;
    lastContactSpace_ = &HitSpace(hit);
    lastContactFrame_ = engine::Time::frameCount();
    WriteBackMesh();

    const CutMeasure cut = MeasureCut(hit, rchPoint, frame);
    // With nothing under the brush there is no share: NaN makes every threshold test fail.
    const float dirtyShare = total > 0 ? dirty / static_cast<float>(total) : std::numeric_limits<float>::quiet_NaN();
    StripStep(hit, dirtyShare, cut.halfPeelWidth, cut.rootOffset, uvUp, uvDown);
}

void MeshPeeler::CutAlongPath(const engine::RaycastHit& hit, const Vector3& rchPoint, const TravelFrame& frame) {
    // At a low frame rate the knife moves far over the turning fruit between two updates;
    // brushing only where it is now would leave a row of dots. The brush is run along the path
    // from the previous contact (already brushed) up to the current one (brushed by the caller),
    // in steps short enough to overlap. Only a contact of the previous frame on the same object
    // continues a path; a longer move than a stroke can make is a jump and is not filled in.
    if (lastContactFrame_ != engine::Time::frameCount() - 1 || lastContactSpace_ != &HitSpace(hit)) return;
    const float radius = std::abs(brushRadius);
    const float length = engine::Distance(lastContact_, rchPoint);
    if (radius <= 0.0f || length > radius * PATH_REACH_PER_RADIUS) return;
    const int steps = static_cast<int>(std::ceil(length / (radius * PATH_STEP_PER_RADIUS)));
    const PeelableController* peelable = PeelableController::instance.get();
    const bool thick = peelable && peelable->useDepth;
    for (int i = 1; i < steps; ++i) {
        const Vector3 point = engine::Lerp(lastContact_, rchPoint, static_cast<float>(i) / static_cast<float>(steps));
        VisitBrush(SphereMeasure{point}, thick, false, frame.travelVec, frame.travelOrigin);
    }
}

const engine::Transform& MeshPeeler::HitSpace(const engine::RaycastHit& hit) const {
    // A hit built by hand (tests, tools) may carry no transform: the skin's own space is then
    // the natural one.
    return hit.transform ? *hit.transform : *meshFilter->transform();
}

MeshPeeler::TravelFrame MeshPeeler::MakeTravelFrame(const engine::RaycastHit& hit, const Vector3& rchPoint) const {
    const engine::Transform& space = HitSpace(hit);
    TravelFrame frame;
    const engine::Transform* root = peelBuilder ? peelBuilder->root.get() : nullptr;
    if (root && peelBuilder->fibers.size() > 2) {
        const PeelFiber& f1 = *peelBuilder->lastFiber_1();
        const PeelFiber& f2 = *peelBuilder->lastFiber_2();
        const Vector3 farSide = f2.basePoint - engine::Normalized(f2.upOffset) * standardHalfPeelWidth * FOLLOWING_ORIGIN_REACH;
        frame.travelOrigin = space.InverseTransformPoint(root->TransformPoint(farSide));
        const Vector3 along = engine::Normalized(root->TransformDirection(f1.basePoint - f2.basePoint));
        frame.travelVec = engine::Normalized(space.InverseTransformDirection(along));
        frame.following = true;
        return frame;
    }
    frame.travelVec = engine::Normalized(space.InverseTransformDirection(engine::Cross(hit.normal, engine::vec3::up)));
    // The hit-local travelVec enters this cross product as it is, unconverted.
    const Vector3 side = engine::Normalized(space.InverseTransformDirection(engine::Cross(hit.normal, frame.travelVec)));
    frame.travelOrigin = rchPoint - side * standardHalfPeelWidth * FRESH_ORIGIN_REACH;
    return frame;
}

void MeshPeeler::RunVertexOperation(VertexOpMode opMode, const engine::RaycastHit& hit, const engine::Ray& ray,
                                    const Vector3& rchPoint, const TravelFrame& frame) {
    const PeelableController* peelable = PeelableController::instance.get();
    const bool useDepth = peelable && peelable->useDepth;
    switch (opMode) {
    case VertexOpMode::SPHERE:
        if (useDepth) VertexOperation_Sphere_Thick(rchPoint, frame.travelVec, frame.travelOrigin);
        else VertexOperation_Sphere_Thin(rchPoint, frame.travelVec, frame.travelOrigin);
        break;
    case VertexOpMode::TUNNEL:
        if (useDepth) VertexOperation_Tunnel_Thick(hit, ray, frame.travelVec, frame.travelOrigin);
        else VertexOperation_Tunnel_Thin(hit, ray, frame.travelVec, frame.travelOrigin);
        break;
    }
}

void MeshPeeler::WriteBackMesh() {
    std::vector<engine::Color>& meshColors = mesh->EditColors();
    std::vector<Vector3>& meshVertices = mesh->EditVertices();
    if (meshColors.size() != vcolors.size() || meshVertices.size() != vertices.size()) {
        // Someone replaced the streams: fall back to a full copy.
        meshColors = vcolors;
        meshVertices = vertices;
    } else {
        // Only the vertices this update changed differ from the mesh; copying just those keeps
        // the write-back as cheap as the brush.
        for (const int v : touched_) {
            meshColors[static_cast<std::size_t>(v)] = vcolors[static_cast<std::size_t>(v)];
            meshVertices[static_cast<std::size_t>(v)] = vertices[static_cast<std::size_t>(v)];
        }
    }
    touched_.clear();
}

MeshPeeler::CutMeasure MeshPeeler::MeasureCut(const engine::RaycastHit& hit, const Vector3& rchPoint,
                                              const TravelFrame& frame) {
    const float spread = std::sqrt(farthestSqrDist) - std::sqrt(closestSqrDist);
    const float hitLineDistance = engine::Magnitude(engine::Cross(frame.travelVec, rchPoint - frame.travelOrigin));
    const float centre = dirty > 0.0f ? std::sqrt(distCumulitive / dirty) : hitLineDistance;
    float halfPeelWidth = std::min(standardHalfPeelWidth, WIDTH_PER_SPREAD * std::abs(spread));
    float centreOffset = centre - hitLineDistance;
    if (peelBuilder) {
        const float dt = engine::Time::deltaTime();
        halfPeelWidth = engine::Lerp(lastWidth, halfPeelWidth, widthSmoothingLerpRate * dt);
        centreOffset = engine::Lerp(runningLastCentreOffset, centreOffset, positionSmoothingLerpRate * dt);
    }
    if (dirty > 0.0f) {
        runningLastCentreOffset = centreOffset;
        lastWidth = halfPeelWidth;
    }

    const Vector3 side = engine::Normalized(engine::Cross(hit.normal, HitSpace(hit).TransformDirection(frame.travelVec)));
    return {halfPeelWidth, (frame.following ? -centreOffset : centreOffset) * side};
}

// ============================================================================================
// Vertex operations
// ============================================================================================

void MeshPeeler::VertexOperation_Sphere_Thin(const Vector3& rchPoint, const Vector3& travelVec,
                                             const Vector3& travelOrigin) {
    VisitBrush(SphereMeasure{rchPoint}, false, true, travelVec, travelOrigin);
}

void MeshPeeler::VertexOperation_Sphere_Thick(const Vector3& rchPoint, const Vector3& travelVec,
                                              const Vector3& travelOrigin) {
    VisitBrush(SphereMeasure{rchPoint}, true, false, travelVec, travelOrigin);
}

void MeshPeeler::VertexOperation_Tunnel_Thin(const engine::RaycastHit& hit, const engine::Ray& ray,
                                             const Vector3& travelVec, const Vector3& travelOrigin) {
    const engine::Transform& space = HitSpace(hit);
    const TunnelMeasure measure{space.InverseTransformPoint(ray.origin),
                                engine::Normalized(space.InverseTransformDirection(ray.direction))};
    VisitBrush(measure, false, false, travelVec, travelOrigin);
}

void MeshPeeler::VertexOperation_Tunnel_Thick(const engine::RaycastHit& hit, const engine::Ray& ray,
                                              const Vector3& travelVec, const Vector3& travelOrigin) {
    const engine::Transform& space = HitSpace(hit);
    const TunnelMeasure measure{space.InverseTransformPoint(ray.origin),
                                engine::Normalized(space.InverseTransformDirection(ray.direction))};
    VisitBrush(measure, true, false, travelVec, travelOrigin);
}

template <class Measure>
void MeshPeeler::VisitBrush(const Measure& measure, bool thick, bool logInvalidCells, const Vector3& travelVec,
                            const Vector3& travelOrigin) {
    // Local copies of what the loops read: the effects write the peeler's fields, and through
    // them the compiler would otherwise reload every one of these for each vertex.
    const Measure distance = measure;
    const float cellReach = currentRG;
    const float brushReach = currentR2;
    // Just outside the brush the skin is kept but its alpha is lowered towards one half at
    // the brush's edge, so that the skin shaders' half-alpha line follows the brush's circle
    // between the vertices instead of zig-zagging along the vertex grid.
    const float radius = std::sqrt(brushReach);
    const float softWidth = radius * SOFT_EDGE_PER_RADIUS;
    const float softReach = (radius + softWidth) * (radius + softWidth);
    const float softCellReach = (std::sqrt(cellReach) + softWidth) * (std::sqrt(cellReach) + softWidth);
    const Vector3* positions = vertices.data();
    // The cells are picked first, in a loop without calls, so that the test of every cell of
    // the grid stays a handful of instructions; the reached ones are then visited in order.
    nearCells_.clear();
    for (const VertexGroup& g : viGroup) {
        if (g.vertexIndices.empty()) {
            if (logInvalidCells) engine::Log::Info("<color='red'>vindices is invalid</color>");
            continue;
        }
        if (distance(g.groupPostion) < softCellReach) nearCells_.push_back(&g);
    }
    int inside = 0;
    std::uint32_t* reached = reachedInUpdate_.data();
    const std::uint32_t stamp = updateStamp_;
    for (const VertexGroup* g : nearCells_) {
        const bool inBrushReach = distance(g->groupPostion) < cellReach;
        for (const int v : g->vertexIndices) {
            const float d2 = distance(positions[v]);
            if (!(d2 < brushReach)) {
                if (d2 < softReach && softWidth > 0.0f) SoftenEdge(v, (std::sqrt(d2) - radius) / softWidth, thick);
                continue;
            }
            if (!inBrushReach) continue;
            if (reached[v] != stamp) {
                reached[v] = stamp;
                ++inside;
                if (thick) placeholderfunction(v, travelVec, travelOrigin);
                else ThinEffect(v, d2, travelVec, travelOrigin);
                if (thick) MarkCutDepth(v, (radius - std::sqrt(d2)) / softWidth);
            } else if (thick) {
                MarkCutDepth(v, (radius - std::sqrt(d2)) / softWidth);
            } else {
                // Reached again further along the path: it may lose more skin, but it is one
                // vertex of this update's cut and is counted once.
                ThinCap(v, d2);
            }
        }
    }
    total += inside;
}

void MeshPeeler::SoftenEdge(int v, float outside, bool thick) {
    float& alpha = vcolors[static_cast<std::size_t>(v)].a;
    // Thick skin is drawn where its alpha is above 0 and carries the distance to the cut on
    // both sides of it (MarkCutDepth); thin skin is drawn where its alpha is above a half.
    const float edge = thick ? std::max(CUT_MARK_SCALE * outside, MIN_SKIN_ALPHA) : 0.5f + 0.5f * std::max(outside, 0.0f);
    if (!(alpha > edge)) return;
    // Thin skin counts the alpha it loses; thick skin counts whole vertices when they go.
    if (!thick) currentProgress += alpha - edge;
    alpha = edge;
    touched_.push_back(v);
}

void MeshPeeler::MarkCutDepth(int v, float depth) {
    float& alpha = vcolors[static_cast<std::size_t>(v)].a;
    if (alpha > 0.0f) return;
    // Peeled skin stays at or below 0 (the peeled state of thick skin); how far below tells
    // the shader how far inside the cut the vertex lies, in soft-edge widths.
    const float mark = -CUT_MARK_SCALE * std::clamp(depth, MIN_SKIN_ALPHA, 1.0f);
    if (!(alpha > mark)) return;
    alpha = mark;
    touched_.push_back(v);
}

bool MeshPeeler::ThinCap(int v, float d2) {
    float& alpha = vcolors[static_cast<std::size_t>(v)].a;
    if (alpha <= 0.0f) return false;
    if (d2 > currentR1) {
        // 1 just outside the inner radius, 0 at the brush radius.
        const float cap = (currentR2 - d2) / (currentR2 - currentR1);
        if (alpha > cap) {
            currentProgress += alpha - cap;
            alpha = cap;
        }
    } else {
        currentProgress += alpha;
        alpha = 0.0f;
    }
    touched_.push_back(v);
    return true;
}

void MeshPeeler::ThinEffect(int v, float d2, const Vector3& travelVec, const Vector3& travelOrigin) {
    if (!ThinCap(v, d2)) return;
    dirty += 1.0f;
    RecordSpread(v, travelVec, travelOrigin);
}

void MeshPeeler::placeholderfunction(int v, const Vector3& travelVec, const Vector3& travelOrigin) {
    const std::size_t i = static_cast<std::size_t>(v);
    float& alpha = vcolors[i].a;
    if (alpha <= 0.0f) return;
    dirty += 1.0f;
    currentProgress += 1.0f;
    alpha = 0.0f;
    RecordSpread(v, travelVec, travelOrigin); // before the vertex moves
    vertices[i] = vertexImpressionDistance > 0.0f
                      ? depressedvertices[i]
                      : gravityPoints[static_cast<std::size_t>(gravityPointIndices[i])];
    touched_.push_back(v);
}

void MeshPeeler::RecordSpread(int v, const Vector3& travelVec, const Vector3& travelOrigin) {
    const std::size_t i = static_cast<std::size_t>(v);
    // Squared distance from the line through travelOrigin along travelVec; that line lies far
    // to one side of the cut, so this orders the vertices across it.
    const float q = engine::SqrMagnitude(engine::Cross(travelVec, vertices[i] - travelOrigin));
    distCumulitive += q;
    if (q > farthestSqrDist) {
        farthestSqrDist = q;
        uvUp = uvs[i];
    }
    if (q < closestSqrDist) {
        closestSqrDist = q;
        uvDown = uvs[i];
    }
}
