// MeshPeeler: turns the knife's contact with the fruit into peeling. Once per frame while the
// knife touches the fruit, the knife hands it the physics hit and the knife ray
// (OnKnifeUpdate). It then fades (thin mode) or presses in (thick mode) the skin vertices
// under the blade, found through the peelable object's vertex grid; counts the removed skin
// into currentProgress; measures the cut's width and centre; and ends with the strip step,
// which starts, grows or breaks off the current peel strip (PeelBuilder) and throws broken
// strips into the bin (TrashManager) through Eject.
//
// One per level scene, reached through `instance`. Set up by a routine started in Start;
// until that succeeds (it needs the scene's PeelableController) every knife update is
// ignored. Main thread only.
//
// MeshPeeler.cpp holds the set-up, the knife update and the vertex operations;
// MeshPeelerStrip.cpp the strip step, Eject and the strip queries.
#pragma once

#include "peeling/PeelBuilder.h"
#include "peeling/VertexGroup.h"
#include "peeling/VertexOpMode.h"

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class MeshFilter;
class Transform;
} // namespace engine

class MeshPeeler : public engine::Component {
    PP_COMPONENT(MeshPeeler, engine::Component)

    // The peeler of the current scene (set at creation).
    static inline engine::Ref<MeshPeeler> instance;
    // Nominal half-width of a strip, set at set-up: brushRadius x 1.07.
    static inline float standardHalfPeelWidth = 0.0f;

    // -- Authored, in declaration order --------------------------------------------------
    float brushRadius = 0.07f;            // blade's reach, mesh local units
    float peelDivisionLength = 0.1f;      // fiber spacing of new strips (their travelLimit)
    float rotationPerTravelUnit = -500.0f; // curl rate of new strips, degrees per unit of length
    float rotationReductionMax = -240.0f; // how much of the curl rate long strips lose
    float curlAxisLean = 0.0f;            // degrees: new strips' curl axis leans toward their outer face
    float curlAxisPitch = 0.0f;           // degrees: and tilts along their length (a helix)
    float extrusion = 0.002f;             // the hit point is lifted this far along its normal
    int arcVertices = 24;                 // rim points in each rounded end of a strip
    float widthSmoothingLerpRate = 20.0f;   // per second: strip width following the measured one
    float positionSmoothingLerpRate = 10.0f; // per second: sideways offset following the measured one
    int fiberCountCutOffLimit = 1000;     // a strip this long is broken off (at most the mesh worker's 1000)
    float lengthCutOffLimit = 10000.0f;   // mean strip length at which it is broken off
    float lengthCutOff_deviation = 0.25f; // relative random spread of that length
    float angleCutOffLimit = 45.0f;       // degrees: a sharper turn of the cut breaks the strip
    float dirtyThreshold_new = 0.2f;      // skin share under the blade needed to start a strip
    float dirtyThreshold_old = 0.01f;     // skin share needed to add a fiber to a running strip
    float innerRad = 0.98f;               // fraction of brushRadius inside which skin goes completely
    // Depth by which peeled vertices are pressed in along their normal (thick mode); 0 or less
    // collapses them onto their nearest gravity point instead. Every scene authors it.
    float vertexImpressionDistance = 0.0f;

    // -- Run time --------------------------------------------------------------------------
    float currentProgress = 0.0f; // skin removed so far this level
    float r2 = 0.0f;              // brushRadius^2
    float r1 = 0.0f;              // r2 x innerRad^2
    engine::Ref<engine::MeshFilter> meshFilter; // the skin (from the peelable object)
    std::vector<engine::Vector3> gravityPoints; // the peelable's gravity points, mesh local
    std::vector<int> gravityPointIndices;       // per vertex: its nearest gravity point
    std::vector<engine::Vector3> depressedvertices; // per vertex: pressed in by vertexImpressionDistance
    std::vector<VertexGroup> viGroup;           // the grid's cells (a copy of vertexGroupList)
    float groupCheckDistance = 0.0f;            // squared reach at which a cell's vertices are tested
    std::shared_ptr<engine::Mesh> mesh;         // the skin object's own instance mesh
    std::vector<engine::Vector3> vertices;      // working copies of the mesh's streams
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> vcolors;         // alpha: skin left, 1 to 0
    std::vector<engine::Vector2> uvs;
    float runningLastCentreOffset = 0.0f; // smoothed sideways offset of the cut (last update with skin)
    float lastWidth = 0.0f;               // smoothed half-width of the cut (last update with skin)
    float closestSqrDist = 0.0f;          // extremes of the spread measure in this update
    float farthestSqrDist = 0.0f;
    engine::Vector2 uvUp{0.0f};           // texture coordinates at those extremes
    engine::Vector2 uvDown{0.0f};
    int total = 0;                        // vertices inside the brush in this update
    float dirty = 0.0f;                   // of those, vertices that still carried skin
    float distCumulitive = 0.0f;          // spread measure summed over the dirty vertices
    float currentR2 = 0.0f, currentR1 = 0.0f, currentRG = 0.0f; // radii of this update
    float nextCutOffLength = 0.0f;        // strip length at which the current strip is broken off
    std::shared_ptr<PeelBuilder> peelBuilder; // the strip being generated, or none
    float _highestPeelLength = 0.0f;      // longest continuous peel so far this level
    float residuePeelLength = 0.0f;       // length of the continuous peel still running

    // One knife update: `hit` is the physics hit on the peelable's collider (point, normal and
    // the hit object's transform are read; the rest is passed through), `ray` the knife ray in
    // world space. Does nothing until the set-up has succeeded.
    void OnKnifeUpdate(const engine::RaycastHit& hit, VertexOpMode opMode, const engine::Ray& ray);
    // A new random length for the next strip break-off.
    void DecideNextCutOffLength();

    // Throws the current strip into the bin and keeps the record of the longest continuous
    // peel; `terminate` ends the continuous peel. Nothing happens without a strip.
    void Eject(std::string_view ejectReason, bool terminate);
    bool IsGeneratingPeelNow() const { return peelBuilder != nullptr; }
    // World direction from the strip's third-newest to its second-newest fiber; world down
    // while the strip has fewer than 3 fibers or there is none.
    engine::Vector3 GetTravelDirectionFromPeelBuilder() const;

    // True once the set-up found its peelable object and prepared the skin.
    bool isSetUp() const { return setUp_; }

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<MeshPeeler>& t);
    // Tests only: no instance, standardHalfPeelWidth 0.
    static void ResetStatics();

private:
    // -- Set-up (MeshPeeler.cpp) ---------------------------------------------------------------
    engine::Routine SetUp();
    void CacheSkin();
    void PrepareVertexTargets();

    // -- Knife update (MeshPeeler.cpp) ---------------------------------------------------------
    struct TravelFrame {
        engine::Vector3 travelVec{0.0f};
        engine::Vector3 travelOrigin{0.0f};
        bool following = false; // taken from the strip's fibers rather than made fresh
    };
    struct CutMeasure {
        float halfPeelWidth = 0.0f;
        engine::Vector3 rootOffset{0.0f};
    };
    const engine::Transform& HitSpace(const engine::RaycastHit& hit) const;
    TravelFrame MakeTravelFrame(const engine::RaycastHit& hit, const engine::Vector3& rchPoint) const;
    // Brushes the path from the previous frame's contact towards this one's (not its ends).
    void CutAlongPath(const engine::RaycastHit& hit, const engine::Vector3& rchPoint, const TravelFrame& frame);
    void RunVertexOperation(VertexOpMode opMode, const engine::RaycastHit& hit, const engine::Ray& ray,
                            const engine::Vector3& rchPoint, const TravelFrame& frame);
    CutMeasure MeasureCut(const engine::RaycastHit& hit, const engine::Vector3& rchPoint, const TravelFrame& frame);
    void WriteBackMesh();

    // -- Vertex operations (MeshPeeler.cpp) ----------------------------------------------------
    void VertexOperation_Sphere_Thin(const engine::Vector3& rchPoint, const engine::Vector3& travelVec,
                                     const engine::Vector3& travelOrigin);
    void VertexOperation_Sphere_Thick(const engine::Vector3& rchPoint, const engine::Vector3& travelVec,
                                      const engine::Vector3& travelOrigin);
    void VertexOperation_Tunnel_Thin(const engine::RaycastHit& hit, const engine::Ray& ray,
                                     const engine::Vector3& travelVec, const engine::Vector3& travelOrigin);
    void VertexOperation_Tunnel_Thick(const engine::RaycastHit& hit, const engine::Ray& ray,
                                      const engine::Vector3& travelVec, const engine::Vector3& travelOrigin);
    // The common loop: cells whose centre measures below currentRG, then their vertices that
    // measure below currentR2. `Measure` maps a mesh-local point to a squared distance.
    template <class Measure>
    void VisitBrush(const Measure& measure, bool thick, bool logInvalidCells, const engine::Vector3& travelVec,
                    const engine::Vector3& travelOrigin);
    // A vertex just outside the brush, `outside` of the soft edge's width beyond it: its skin
    // alpha is lowered to between one half and 1, so the drawn cut follows the brush.
    void SoftenEdge(int v, float outside, bool thick);
    // Thick skin: a peeled vertex `depth` soft-edge widths inside the brush gets an alpha of
    // minus a fifth of that depth (at most one soft-edge width), the deepest the cut reached it.
    void MarkCutDepth(int v, float depth);
    // The thin cap alone: lowers the skin of v to what distance d2 leaves; false if v had none.
    bool ThinCap(int v, float d2);
    void ThinEffect(int v, float d2, const engine::Vector3& travelVec, const engine::Vector3& travelOrigin);
    void placeholderfunction(int v, const engine::Vector3& travelVec, const engine::Vector3& travelOrigin);
    void RecordSpread(int v, const engine::Vector3& travelVec, const engine::Vector3& travelOrigin);

    // -- Strip rules (MeshPeelerStrip.cpp) -----------------------------------------------------
    void StripStep(const engine::RaycastHit& hit, float dirtyShare, float halfPeelWidth,
                   const engine::Vector3& rootOffset, const engine::Vector2& uvU, const engine::Vector2& uvD);
    bool IsAngleBreak(const engine::Vector3& worldPoint) const;
    void StartStrip(const engine::RaycastHit& hit, float halfPeelWidth, const engine::Vector3& rootOffset,
                    const engine::Vector2& uvU, const engine::Vector2& uvD);

    // -- Debug switches ----------------------------------------------------------------------
    // The quick settings' flags, read in one place so the source can change without touching
    // the rules: MainGameManager's published QuickSettings (all off when none is published).
    static bool ShowEjectLog();
    static bool DrawDebugRays();

    std::vector<const VertexGroup*> nearCells_; // cells of viGroup the brush reaches in this update
    std::vector<int> touched_; // vertices changed in this update, written back to the mesh
    bool setUp_ = false;
    // The previous knife contact (lifted, hit-local), the space it is in (compared, never
    // followed) and its frame: where the next update's cut path starts.
    engine::Vector3 lastContact_{0.0f};
    const engine::Transform* lastContactSpace_ = nullptr;
    int lastContactFrame_ = -2;
    // Per vertex, the update that last reached it: a vertex under several steps of one
    // update's path counts once towards `total` and `dirty`.
    std::vector<std::uint32_t> reachedInUpdate_;
    std::uint32_t updateStamp_ = 0;
};
