// PeelableController: the scene component on the level's peelable fruit. It names the skin
// mesh the knife works on, the collider the knife ray hits, the strip materials and
// thickness, the gravity points peeled skin may collapse into, the base turning speed and the
// amount of removed skin that completes the peel. It also holds the spatial index of the skin
// vertices (VertexGroup cells of a TriList grid) so the knife tests only nearby vertices.
//
// The grid and the renderer and collider choices are prepared by EditorInit, an authoring
// step the content baker runs on the loaded (dormant) scene object; its results are authored
// fields stored in the scene file. At run time Awake only checks and completes them.
#pragma once

#include "peeling/TriList.h"
#include "peeling/VertexGroup.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Material;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
} // namespace engine

class PeelableController : public engine::Component {
    PP_COMPONENT(PeelableController, engine::Component)

    // The physics layer the knife ray and sweep test.
    static constexpr const char* EDITABLE_MESH_LAYER_NAME = "EditableMesh";

    // The component of the current scene (set in Awake).
    static inline engine::Ref<PeelableController> instance;
    // Edge length of a grid cell, copied from gridDivisionUnit in Awake.
    static inline float unitLength = 0.0f;
    // World positions of gravityPointTransforms, taken once in Awake.
    static inline std::vector<engine::Vector3> gravityPoints;

    // -- Fields, in the authored order ---------------------------------------------------
    engine::Vector3 baseRotationSpeed{0.0f, 135.0f, 0.0f}; // degrees per second
    bool focusNow = false;    // run time: the knife touches the fruit (SetFocus)
    float targetCount = 0.0f; // removed skin that completes the peel
    engine::Ref<engine::MeshCollider> meshCollider; // what the knife ray hits
    engine::Ref<engine::MeshFilter> meshFilter;     // the skin mesh that is peeled
    std::shared_ptr<engine::Material> skinMaterial0; // strip outer side
    std::shared_ptr<engine::Material> skinMaterial1; // strip inner side; falls back to skinMaterial0
    std::vector<engine::Ref<engine::Transform>> gravityPointTransforms; // falls back to the skin's transform
    float half_thickness = 0.0005f; // half the strip thickness
    float thicknessRatio = 0.5f;    // share of the strip thickness in its outer layer
    bool useDepth = false;          // set in Awake: true presses peeled vertices in (thick mode)
    engine::Ref<engine::MeshRenderer> outerMesh;             // the skin's renderer
    std::vector<engine::Ref<engine::MeshRenderer>> allMeshes; // renderers of the active direct children
    engine::Ref<engine::MeshFilter> loadColliderFrom; // optional lighter mesh for the collider
    float gridDivisionUnit = 0.15f;                   // grid cell edge, mesh local units
    std::vector<VertexGroup> vertexGroupList;         // the non-empty cells, in grid order
    // Every cell of the grid's box; built by RegisterVertices, neither stored nor read at run time.
    std::optional<TriList<VertexGroup>> vertexGroups;

    // The layer number of "EditableMesh" (-1 while no layer has that name).
    static int editableLayer();
    // The mask holding only "EditableMesh" (0 while no layer has that name).
    static std::uint32_t editableLayerMask();
    // Stores `focus` in focusNow of the instance, if there is one.
    static void SetFocus(bool focus);

    engine::Vector3 GetFinalBaseRotationSpeed() const { return baseRotationSpeed; }

    // The authoring step: picks the skin renderer among the active direct children (unless
    // meshFilter is authored), sets the renderers' shadow, probe and layer settings, replaces
    // their mesh colliders by one "Mesh Collider" child on the EditableMesh layer, builds the
    // grid and proposes targetCount. Works on dormant (loaded, not running) objects. The
    // argument is not consulted. Throws std::runtime_error when no skin mesh can be found.
    void EditorInit(bool recalculateTargetCount);
    // Builds vertexGroups and vertexGroupList from the skin mesh's stored vertex positions;
    // returns the vertex count.
    int RegisterVertices();

    // Publishes the instance and completes the prepared data. Throws
    // "PeelableControllerNotInitialized" (logged by the engine) when the grid was never built.
    void Awake() override;

    static void Reflect(engine::TypeBuilder<PeelableController>& t);
    // Tests only: no instance, unit length 0, no gravity points.
    static void ResetStatics();

private:
    void CollectChildRenderers();
    void PrepareRenderers();
    void CreateMeshCollider(const engine::MeshFilter& source);
    void ChooseVertexOperation();
};
