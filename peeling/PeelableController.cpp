// The peelable fruit: authoring step (renderers, collider, vertex grid) and run-time checks.
#include "peeling/PeelableController.h"

#include "shell/GameSound.h"

#include "drav/Handy.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* TRANSPARENT_SKIN_SHADER = "Kandrel/VertexColorControl/AlphaBasedTransparent";
constexpr const char* STANDARD_SHADER = "Standard";
constexpr float EDITOR_TARGET_SHARE = 0.96f;  // EditorInit's estimate of the removable skin
constexpr float RUNTIME_TARGET_SHARE = 0.965f; // the run-time default when none was authored
constexpr float TARGET_TOLERANCE = 0.15f;     // relative difference that makes EditorInit reset it

// A missing filter or a filter without a mesh counts as 0 vertices, so callers can pass the result
// of a component lookup unchecked.
int VertexCount(const engine::MeshFilter* filter) {
    return filter && filter->sharedMesh() ? filter->sharedMesh()->vertexCount() : 0;
}

} // namespace

PP_DEFINE_TYPE(PeelableController)

void PeelableController::Reflect(engine::TypeBuilder<PeelableController>& t) {
    // These strings are the names the values are stored under. focusNow, useDepth and vertexGroups
    // are left out: the first two are set at run time, and RegisterVertices rebuilds the last.
    t.Field<&PeelableController::baseRotationSpeed>("baseRotationSpeed")
        .Field<&PeelableController::targetCount>("targetCount")
        .Field<&PeelableController::meshCollider>("meshCollider")
        .Field<&PeelableController::meshFilter>("meshFilter")
        .Field<&PeelableController::skinMaterial0>("skinMaterial0")
        .Field<&PeelableController::skinMaterial1>("skinMaterial1")
        .Field<&PeelableController::gravityPointTransforms>("gravityPointTransforms")
        .Field<&PeelableController::half_thickness>("half_thickness")
        .Field<&PeelableController::thicknessRatio>("thicknessRatio")
        .Field<&PeelableController::outerMesh>("outerMesh")
        .Field<&PeelableController::allMeshes>("allMeshes")
        .Field<&PeelableController::loadColliderFrom>("loadColliderFrom")
        .Field<&PeelableController::gridDivisionUnit>("gridDivisionUnit")
        .Field<&PeelableController::vertexGroupList>("vertexGroupList");
}

void PeelableController::ResetStatics() {
    instance = nullptr;
    unitLength = 0.0f;
    gravityPoints.clear();
}

// ============================================================================================
// Statics
// ============================================================================================

int PeelableController::editableLayer() {
    return engine::LayerMask::NameToLayer(EDITABLE_MESH_LAYER_NAME);
}

std::uint32_t PeelableController::editableLayerMask() {
    return engine::LayerMask::GetMask({EDITABLE_MESH_LAYER_NAME});
}

void PeelableController::SetFocus(bool focus) {
    if (PeelableController* peelable = instance.get()) peelable->focusNow = focus;
}

// ============================================================================================
// Authoring
// ============================================================================================

void PeelableController::EditorInit(bool /*recalculateTargetCount*/) {
    // Runs first because the later steps read what it gathers: allMeshes for PrepareRenderers and,
    // while no meshFilter is authored, outerMesh for the choice just below.
    CollectChildRenderers();
    // An authored filter wins and drags outerMesh along with it. Without one, the filter is taken
    // from the renderer just chosen, so a second run finds meshFilter set and keeps the same skin.
    if (const engine::MeshFilter* authored = meshFilter.get()) {
        outerMesh = authored->GetComponent<engine::MeshRenderer>();
    } else if (const engine::MeshRenderer* chosen = outerMesh.get()) {
        meshFilter = chosen->GetComponent<engine::MeshFilter>();
    }
    const engine::MeshFilter* skin = meshFilter.get();
    if (!skin || !skin->sharedMesh())
        throw std::runtime_error(fmt::format("PeelableController on '{0}' has no skin mesh", name()));
    // Needs outerMesh settled, since the shadow setting differs between the skin and the other
    // parts.
    PrepareRenderers();
    const engine::MeshFilter* lighter = loadColliderFrom.get();
    // A collider that is already set is kept, so repeating the step adds no second child. The
    // lighter mesh replaces the skin only as the shape the knife ray hits; the grid is still built
    // from the skin.
    if (!meshCollider) CreateMeshCollider(lighter ? *lighter : *skin);

    const float t = static_cast<float>(RegisterVertices()) * EDITOR_TARGET_SHARE;
    // Small differences keep the authored value. With 10000 vertices t is 9600, so a target
    // between 8160 and 11040 stays, while an unset target of 0 differs by 1.0 and is replaced.
    if (std::abs(targetCount - t) / t > TARGET_TOLERANCE) {
        targetCount = t;
        engine::Log::Warning("Target was reset to {0}", t);
    }
}

void PeelableController::CollectChildRenderers() {
    allMeshes.clear();
    int best = 0;
    engine::GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i) {
        engine::GameObject* child = self->GetChild(i);
        if (!child->activeSelf()) continue;
        auto* renderer = child->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        allMeshes.emplace_back(renderer);
        const int count = VertexCount(child->GetComponent<engine::MeshFilter>());
        // Strictly greater, so the first of equally large children wins: counts of 500, 1200 and
        // 1200 choose the second child. A renderer without vertices is listed but not chosen, and
        // an authored meshFilter switches the choice off.
        if (count > best && !meshFilter) {
            outerMesh = renderer;
            best = count;
        }
    }
}

void PeelableController::PrepareRenderers() {
    for (const engine::Ref<engine::MeshRenderer>& ref : allMeshes) {
        engine::MeshRenderer* renderer = ref.get();
        if (!renderer) continue;
        renderer->lightProbeUsage = engine::LightProbeUsage::Off;
        renderer->reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
        renderer->receiveShadows = false;
        renderer->motionVectorGenerationMode = engine::MotionVectorGenerationMode::ForceNoMotion;
        // The skin is drawn over the flesh mesh: only the other parts cast shadows.
        renderer->shadowCastingMode =
            renderer == outerMesh.get() ? engine::ShadowCastingMode::Off : engine::ShadowCastingMode::On;
        engine::GameObject* object = renderer->gameObject();
        DRAV::Handy::SetLayer(object, 0, false);
        // The knife must hit only the dedicated collider on the editable layer.
        if (auto* collider = object->GetComponent<engine::MeshCollider>()) object->world().DestroyImmediate(collider);
    }
}

void PeelableController::CreateMeshCollider(const engine::MeshFilter& source) {
    engine::GameObject* self = gameObject();
    // Made through the object's own world so that a dormant (loaded, not running) object gets
    // a dormant child.
    engine::GameObject* holder = self->world().CreateGameObject("Mesh Collider", self->transform());
    DRAV::Handy::SetLayer(holder, EDITABLE_MESH_LAYER_NAME, false);
    // Rotation and scale are reset relative to the fruit and only the position is taken from the
    // source, so the collider matches a source that has no rotation or scale of its own under the
    // fruit.
    holder->transform()->SetLocalRotation(engine::quat::identity);
    holder->transform()->SetLocalScale(engine::vec3::one);
    auto* collider = holder->AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(source.sharedMesh());
    meshCollider = collider;
    holder->transform()->SetPosition(source.transform()->position());
}

// Works in two passes over the vertices: the first finds the box of cells they occupy, the second
// files each vertex index into its cell. The grid cannot grow, so the box must be known before it
// is made.
int PeelableController::RegisterVertices() {
    const engine::MeshFilter* skin = meshFilter.get();
    if (!skin || !skin->sharedMesh())
        throw std::runtime_error(fmt::format("PeelableController on '{0}' has no skin mesh", name()));
    const std::vector<engine::Vector3>& vertices = skin->sharedMesh()->vertices();
    const float g = gridDivisionUnit;
    // Rounding centres the cells on multiples of g: with g = 0.15, cell 1 spans about 0.075 to
    // 0.225, and x = 0.2 gives 1.33, hence cell 1. Both passes must use this same function, or an
    // index could fall outside the box.
    auto cellOf = [g](const engine::Vector3& v) {
        return engine::Vector3Int(engine::RoundToInt(v.x / g), engine::RoundToInt(v.y / g), engine::RoundToInt(v.z / g));
    };

    // The box always holds cell (0, 0, 0).
    engine::Vector3Int lo(0), hi(0);
    for (const engine::Vector3& v : vertices) {
        const engine::Vector3Int c = cellOf(v);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }

    // Bounds are inclusive on both ends, and an earlier grid is replaced. Vertices within ±0.5 on
    // each axis at g = 0.15 give -3 to 3, which is 7 × 7 × 7 = 343 cells, so halving g makes
    // roughly eight times as many.
    TriList<VertexGroup>& grid = vertexGroups.emplace(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) grid(x, y, z) = VertexGroup(x, y, z, g);

    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
        const engine::Vector3Int c = cellOf(vertices[static_cast<std::size_t>(i)]);
        grid(c.x, c.y, c.z).Add(i);
    }

    // The list receives copies, so each cell is consolidated before it is pushed; later changes to
    // the grid do not reach the list. Empty cells are dropped here, which keeps them out of the
    // scene file.
    vertexGroupList.clear();
    for (int i = 0; i < grid.length; ++i) {
        grid[i].Consolidate();
        if (!grid[i].vertexIndices.empty()) vertexGroupList.push_back(grid[i]);
    }
    engine::Log::Info("List Size = {0}", vertexGroupList.size());
    // Counts mesh vertices, not cells or distinct positions: vertices that share a position are
    // each counted, and EditorInit's target is a share of this number.
    return static_cast<int>(vertices.size());
}

// ============================================================================================
// Run time
// ============================================================================================

void PeelableController::Awake() {
    instance = this;
    GameSound::SetSkin(gameObject()->name);
    unitLength = gridDivisionUnit;
    // The grid is not rebuilt at run time, so an empty list stops the set-up here, before the
    // fallbacks below are applied.
    if (vertexGroupList.empty()) throw std::runtime_error("PeelableControllerNotInitialized");

    ChooseVertexOperation();
    // Exactly 0 means that no target was authored. A skin of 10000 vertices then gets a target of
    // 9650.
    if (targetCount == 0.0f) targetCount = static_cast<float>(VertexCount(meshFilter.get())) * RUNTIME_TARGET_SHARE;
    if (!skinMaterial1) skinMaterial1 = skinMaterial0;
    // Must come before the positions are read below, so that the fallback point is among them.
    if (gravityPointTransforms.empty() && outerMesh) gravityPointTransforms.emplace_back(outerMesh->transform());

    // The list is static and may still hold an earlier scene's points. Empty references are
    // skipped, so an index here need not match the one in gravityPointTransforms.
    gravityPoints.clear();
    for (const engine::Ref<engine::Transform>& point : gravityPointTransforms)
        if (point) gravityPoints.push_back(point->position());
}

void PeelableController::ChooseVertexOperation() {
    const engine::MeshRenderer* renderer = outerMesh.get();
    const std::shared_ptr<engine::Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    // A missing renderer or material gives an empty name, which matches neither shader and so
    // selects the pressed-in mode. The view does not own its characters; the local material
    // pointer keeps their owner alive while they are compared.
    const std::string_view shaderName = material ? material->shader().name : std::string_view();
    // Only the alpha-based transparent skin can show peeled skin by colour alone; every other
    // skin shader needs the vertices pressed in.
    useDepth = shaderName != TRANSPARENT_SKIN_SHADER;
    if (!useDepth) engine::Log::Warning("Vertex operation thin not available! - {0}", name());
    if (shaderName == STANDARD_SHADER) engine::Log::Info("Using standard shader!");
}
