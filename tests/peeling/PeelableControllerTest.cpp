/*
 * Pins down how a fruit's controller is prepared, activated and stored. The grid tests check which
 * cell a vertex lands in and how filled cells are listed. The authoring tests hang children under
 * a dormant fruit and call EditorInit by hand, so its results can be read before anything is
 * activated. The run-time tests go through MakeFruit, which prepares and then activates the fruit,
 * and read back the component, the captured log and the controller's statics. Those statics
 * (instance, unitLength, gravityPoints) outlive a single fruit, so the tests rely on the fixture
 * resetting them. The last test loads a controller from JSON and writes it out again to fix what
 * is stored.
 */
#include "PeelingTestSupport.h"

#include "peeling/PeelableController.h"

#include "engine/content/ContentFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

namespace peelertest {
namespace {

using engine::Vector3;

// The cell (in cell coordinates) that holds vertex `v`, or a sentinel when none does.
engine::Vector3Int CellOf(const PeelableController& peelable, int v) {
    // A group keeps its centre in units of length, so dividing by the cell size gives the cell
    // back. The quotient is rounded because a size such as 0.2 has no exact float form and the
    // division can land just beside the whole number.
    for (const VertexGroup& g : peelable.vertexGroupList)
        if (std::find(g.vertexIndices.begin(), g.vertexIndices.end(), v) != g.vertexIndices.end())
            return engine::Vector3Int(glm::round(g.groupPostion / peelable.gridDivisionUnit));
    // Far outside the cells these tests use, so a vertex that no group lists fails the comparison
    // instead of matching a real cell by chance.
    return engine::Vector3Int(9999);
}

// ============================================================================================
// The vertex grid
// ============================================================================================

class VertexGridTest : public PeelingTest {};

// One vertex position on the x axis, given in cell widths so that the ties are easy to read, and
// the x coordinate of the cell it must land in.
struct RoundingCase {
    float cells; // x / g
    int expectedCell;
};

// Ties must round to the even neighbour: 0.5 goes to 0, but 1.5 and 2.5 both go to 2, and the
// negative side mirrors this. Rounding halves away from zero would give 1 and 3 for the first and
// last of these. The 0.49 and 0.51 cases show that values beside a tie still go to the nearest
// cell.
TEST_F(VertexGridTest, HalfwayVerticesGoToTheEvenCell) {
    const std::vector<RoundingCase> cases = {
        {0.5f, 0}, {1.5f, 2}, {-0.5f, 0}, {2.5f, 2}, {-1.5f, -2}, {0.49f, 0}, {0.51f, 1}, {-2.5f, -2},
    };
    const float g = 0.5f; // exact in binary, so x / g is exactly the case's value
    std::vector<Vector3> positions;
    // Vertex i stands for case i, which is what lets the loop below look a case up by its vertex
    // number.
    for (const RoundingCase& c : cases) positions.emplace_back(c.cells * g, 0.0f, 0.0f);
    const PeelableController* peelable = MakeFruit({.skin = MakePointMesh(positions), .gridDivisionUnit = g});
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(CellOf(*peelable, int(i)).x, cases[i].expectedCell) << "x / g = " << cases[i].cells;
}

// With a cell size of 0.5 the two vertices fall in cells (2, 2, 3) and (3, 1, 2). The box must
// still start at 0 on all three axes, although no vertex lies below cell 1, and it reaches up to
// the largest cell used, (3, 2, 3).
TEST_F(VertexGridTest, BoxAlwaysHoldsCellZeroAndListsOnlyFilledCells) {
    const PeelableController* peelable =
        MakeFruit({.skin = MakePointMesh({{1.0f, 1.0f, 1.5f}, {1.5f, 0.5f, 1.0f}}), .gridDivisionUnit = 0.5f});
    ASSERT_TRUE(peelable->vertexGroups.has_value());
    const TriList<VertexGroup>& grid = *peelable->vertexGroups;
    EXPECT_EQ(grid.minX(), 0);
    EXPECT_EQ(grid.minY(), 0);
    EXPECT_EQ(grid.minZ(), 0);
    EXPECT_EQ(grid.maxX(), 3);
    EXPECT_EQ(grid.maxY(), 2);
    EXPECT_EQ(grid.maxZ(), 3);
    // Both bounds are inclusive, so 0 to 3, 0 to 2 and 0 to 3 make 48 slots. The list checked next
    // holds just the two that contain a vertex, and the logged size is that of the list.
    EXPECT_EQ(grid.length, 4 * 3 * 4);
    EXPECT_EQ(peelable->vertexGroupList.size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "List Size = 2"));
}

// The list runs through x slowest and z fastest, so (0, 0, 1) comes before (0, 1, 0) and that
// before (1, 0, 0). Vertices 3 and 5 sit off centre, at 1.2 and 0.9, and must still round into the
// cells of vertices 0 and 1.
TEST_F(VertexGridTest, CellsAreListedInGridOrderWithAscendingIndices) {
    // Cells (x, y, z) with g = 1: v0 (1,0,0), v1 (0,0,1), v2 (0,0,0), v3 (1,0,0), v4 (0,1,0), v5 (0,0,1).
    const PeelableController* peelable = MakeFruit({.skin = MakePointMesh({{1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1.2f, 0, 0}, {0, 1, 0}, {0, 0, 0.9f}}),
                                                    .gridDivisionUnit = 1.0f});
    const std::vector<std::pair<Vector3, std::vector<int>>> expected = {
        {{0, 0, 0}, {2}}, {{0, 0, 1}, {1, 5}}, {{0, 1, 0}, {4}}, {{1, 0, 0}, {0, 3}}};
    ASSERT_EQ(peelable->vertexGroupList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const VertexGroup& g = peelable->vertexGroupList[i];
        EXPECT_EQ(g.groupPostion, expected[i].first) << "cell " << i;
        EXPECT_EQ(g.vertexIndices, expected[i].second) << "cell " << i;
        // Building the grid must leave the collecting list empty, with the indices moved over to
        // vertexIndices.
        EXPECT_TRUE(g.tempVertexIndices.empty());
    }
}

// Works on a bare group without a fruit. The size 0.25 is exact in binary, so the centre can be
// compared exactly: -2 * 0.25 is -0.5 and 3 * 0.25 is 0.75. Added indices wait in the temporary
// list and appear in vertexIndices, in the order they were added, once Consolidate has run.
TEST_F(VertexGridTest, CellCentreIsCellCoordinatesTimesSize) {
    VertexGroup g(-2, 3, 0, 0.25f);
    EXPECT_EQ(g.groupPostion, Vector3(-0.5f, 0.75f, 0.0f));
    g.Add(7);
    g.Add(9);
    EXPECT_TRUE(g.vertexIndices.empty());
    g.Consolidate();
    EXPECT_EQ(g.vertexIndices, (std::vector<int>{7, 9}));
    EXPECT_TRUE(g.tempVertexIndices.empty());
}

// ============================================================================================
// The authoring step
// ============================================================================================

class EditorInitTest : public PeelingTest {
protected:
    // A dormant fruit, as the content baker sees a loaded scene.
    void SetUp() override {
        fruit = world.CreateDormant("Fruit", world.activeScene().handle);
        // Away from the origin, so that mixing up local and world positions would show in the
        // collider test.
        fruit->transform()->SetPosition({1.0f, 2.0f, 3.0f});
        peelable = fruit->AddComponent<PeelableController>();
    }

    // Adds a child whose vertex count is what EditorInit weighs when it looks for the skin.
    // Leaving out the renderer makes a child that must be passed over, whatever its size.
    engine::GameObject* Child(const std::string& name, int vertexCount, bool withRenderer = true) {
        engine::GameObject* child = world.CreateGameObject(name, fruit->transform());
        std::vector<Vector3> positions;
        for (int i = 0; i < vertexCount; ++i) positions.emplace_back(0.01f * float(i), 0.0f, 0.0f);
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(MakePointMesh(positions));
        if (withRenderer) child->AddComponent<engine::MeshRenderer>();
        // Starts on the editable layer, so that the later check for layer 0 proves EditorInit
        // moved the renderer's object.
        child->SetLayer(PeelableController::editableLayer());
        return child;
    }

    engine::GameObject* fruit = nullptr;
    PeelableController* peelable = nullptr;
};

// The expected skin is the 20-vertex child, although children with 50 and 80 vertices exist. The
// first of those is inactive and the second has no renderer, so a search that missed either
// condition would pick the wrong mesh.
TEST_F(EditorInitTest, PicksTheLargestActiveChildAndSetsUpEveryRenderer) {
    engine::GameObject* flesh = Child("Flesh", 10);
    engine::GameObject* skin = Child("Skin", 20);
    // A collider sitting on the skin itself has to be gone as soon as EditorInit returns, since
    // the last check looks for it without stepping a frame.
    skin->AddComponent<engine::MeshCollider>()->SetSharedMesh(skin->GetComponent<engine::MeshFilter>()->sharedMesh());
    Child("Big but hidden", 50)->SetActive(false);
    Child("No renderer", 80, false);

    peelable->EditorInit(false);

    EXPECT_EQ(peelable->outerMesh.get(), skin->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(peelable->meshFilter.get(), skin->GetComponent<engine::MeshFilter>());
    // Just the two usable children are collected, in the order they were created, not by size.
    ASSERT_EQ(peelable->allMeshes.size(), 2u);
    EXPECT_EQ(peelable->allMeshes[0].get(), flesh->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(peelable->allMeshes[1].get(), skin->GetComponent<engine::MeshRenderer>());
    for (const auto& renderer : peelable->allMeshes) {
        const bool isSkin = renderer.get() == peelable->outerMesh.get();
        // Shadow casting is the one setting that differs between the renderers: off for the chosen
        // skin, on for the rest.
        EXPECT_EQ(renderer->shadowCastingMode, isSkin ? engine::ShadowCastingMode::Off : engine::ShadowCastingMode::On);
        EXPECT_FALSE(renderer->receiveShadows);
        EXPECT_EQ(renderer->lightProbeUsage, engine::LightProbeUsage::Off);
        EXPECT_EQ(renderer->reflectionProbeUsage, engine::ReflectionProbeUsage::Off);
        EXPECT_EQ(renderer->motionVectorGenerationMode, engine::MotionVectorGenerationMode::ForceNoMotion);
        EXPECT_EQ(renderer->gameObject()->layer(), 0);
    }
    EXPECT_EQ(skin->GetComponent<engine::MeshCollider>(), nullptr);
}

// Here the authored filter belongs to the smaller mesh, 10 vertices against 20, so the vertex
// count alone would give the other answer. The larger child still has to be collected in
// allMeshes.
TEST_F(EditorInitTest, AnAuthoredSkinMeshWins) {
    engine::GameObject* flesh = Child("Flesh", 10);
    Child("Skin", 20);
    peelable->meshFilter = flesh->GetComponent<engine::MeshFilter>();
    peelable->EditorInit(false);
    EXPECT_EQ(peelable->outerMesh.get(), flesh->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(peelable->allMeshes.size(), 2u);
}

// The holder must be a direct child of the fruit but stand at the world position of the mesh it
// copies. With the fruit at (1, 2, 3) that is (1, 2.5, 3) for the skin and (1, 2, 2.75) for the
// lighter mesh.
TEST_F(EditorInitTest, MakesADormantColliderChildOnTheEditableLayer) {
    struct Case {
        const char* name;
        bool lighterCollider;
    };
    for (const Case c : {Case{"from the skin", false}, Case{"from the lighter mesh", true}}) {
        SCOPED_TRACE(c.name);
        // Called again by hand to give this pass a new fruit and controller. The previous fruit
        // stays in the world, so the checks go through the members that were just reassigned.
        SetUp();
        engine::GameObject* skin = Child("Skin", 20);
        skin->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        engine::GameObject* lighter = Child("Collider Source", 5);
        // An inactive object is passed over in the search for the skin but has to remain usable as
        // the collider's source.
        lighter->SetActive(false);
        lighter->transform()->SetLocalPosition({0.0f, 0.0f, -0.25f});
        if (c.lighterCollider) peelable->loadColliderFrom = lighter->GetComponent<engine::MeshFilter>();

        peelable->EditorInit(false);

        ASSERT_TRUE(peelable->meshCollider);
        engine::GameObject* holder = peelable->meshCollider->gameObject();
        EXPECT_EQ(holder->name, "Mesh Collider");
        EXPECT_TRUE(holder->dormant());
        EXPECT_EQ(holder->transform()->parent(), fruit->transform());
        EXPECT_EQ(holder->layer(), PeelableController::editableLayer());
        EXPECT_EQ(holder->transform()->localRotation(), engine::quat::identity);
        EXPECT_EQ(holder->transform()->localScale(), engine::vec3::one);
        const engine::GameObject* source = c.lighterCollider ? lighter : skin;
        EXPECT_EQ(peelable->meshCollider->sharedMesh(), source->GetComponent<engine::MeshFilter>()->sharedMesh());
        EXPECT_EQ(holder->transform()->position(), source->transform()->position());
    }
}

// An authored collider is kept on its own object, and the search by name shows that no second
// holder was made beside it.
TEST_F(EditorInitTest, KeepsAnAuthoredCollider) {
    Child("Skin", 20);
    engine::GameObject* own = world.CreateGameObject("Own Collider", fruit->transform());
    peelable->meshCollider = own->AddComponent<engine::MeshCollider>();
    peelable->EditorInit(false);
    EXPECT_EQ(peelable->meshCollider->gameObject(), own);
    EXPECT_EQ(fruit->transform()->Find("Mesh Collider"), nullptr);
}

// The limit is 15 % of the estimate, 0.15 * 96 = 14.4. Targets of 110 and 82 are 14 away and stay,
// while 111 and 81 are 15 away and are replaced, as is an unset target of 0.
TEST_F(EditorInitTest, ProposesNinetySixPercentOfTheVerticesAsTarget) {
    struct Case {
        float authored;
        float expected;
        bool warned;
    };
    // 100 vertices: the estimate is 96; a difference of more than 15 % of it resets.
    for (const Case c : {Case{0.0f, 96.0f, true}, Case{110.0f, 110.0f, false}, Case{111.0f, 96.0f, true},
                         Case{82.0f, 82.0f, false}, Case{81.0f, 96.0f, true}}) {
        SCOPED_TRACE(c.authored);
        SetUp();
        // Drops the warning of the previous pass, which would otherwise satisfy or spoil this
        // one's check.
        log.Clear();
        Child("Skin", 100);
        peelable->targetCount = c.authored;
        peelable->EditorInit(true);
        EXPECT_FLOAT_EQ(peelable->targetCount, c.expected);
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "Target was reset to 96"), c.warned);
    }
}

// The single child has no renderer and so cannot be the skin. EditorInit has nothing to work on
// and must report that by throwing.
TEST_F(EditorInitTest, FailsCleanlyWithoutASkin) {
    Child("No renderer", 10, false);
    EXPECT_THROW(peelable->EditorInit(false), std::runtime_error);
}

// ============================================================================================
// Creation at run time
// ============================================================================================

class PeelableAwakeTest : public PeelingTest {};

// Leaves out EditorInit but still activates the fruit. The failure must show up as a log entry,
// not as an exception, and the controller is still registered as the instance. The count after
// three more frames shows that the error is not repeated per frame.
TEST_F(PeelableAwakeTest, AnUnpreparedFruitLogsAndTheSceneGoesOn) {
    PeelableController* peelable = MakeFruit({.skin = MakeSphere(0.5f, 8, 6), .prepare = false});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "PeelableControllerNotInitialized"));
    EXPECT_EQ(PeelableController::instance.get(), peelable);
    Step(3);
    EXPECT_EQ(log.Count(engine::LogType::Error, "PeelableControllerNotInitialized"), 1);
}

// Depth is switched off for the thin shader alone; the thick and standard ones keep it on. The
// messages are written while MakeFruit activates the fruit, which is why the log is cleared before
// that call.
TEST_F(PeelableAwakeTest, TheSkinShaderChoosesTheVertexOperation) {
    struct Case {
        std::string_view shader;
        bool useDepth;
        bool thinWarning;
        bool standardLine;
    };
    for (const Case c : {Case{THIN_SHADER, false, true, false}, Case{THICK_SHADER, true, false, false},
                         Case{"Standard", true, false, true}}) {
        SCOPED_TRACE(c.shader);
        log.Clear();
        const PeelableController* peelable = MakeFruit({.skin = MakeSphere(0.5f, 8, 6), .shader = c.shader});
        EXPECT_EQ(peelable->useDepth, c.useDepth);
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "Vertex operation thin not available! - Fruit"), c.thinWarning);
        EXPECT_EQ(log.Contains(engine::LogType::Info, "Using standard shader!"), c.standardLine);
    }
}

// The stored callback runs after EditorInit and before activation, so the zero target is what
// activation finds. It must fill in 63 * 0.965 = 60.795, a slightly larger share than the 96 %
// EditorInit proposes.
TEST_F(PeelableAwakeTest, CompletesTheStoredData) {
    const auto skin = MakeSphere(0.5f, 8, 6); // 9 x 7 = 63 vertices
    PeelableController* peelable = MakeFruit({.skin = skin,
                                              .gridDivisionUnit = 0.2f,
                                              .position = {1.0f, 2.0f, 3.0f},
                                              .stored = [](PeelableController& p) { p.targetCount = 0.0f; }});
    EXPECT_FLOAT_EQ(PeelableController::unitLength, 0.2f);
    EXPECT_FLOAT_EQ(peelable->targetCount, 63.0f * 0.965f);
    // MakeFruit sets just the first material, so the second has to fall back to the same object.
    EXPECT_EQ(peelable->skinMaterial1, peelable->skinMaterial0);
    ASSERT_EQ(peelable->gravityPointTransforms.size(), 1u);
    // With no authored gravity points the skin's own transform serves as the single one. MakeFruit
    // gives the skin no offset, so its world position equals the fruit's.
    EXPECT_EQ(peelable->gravityPointTransforms[0].get(), peelable->outerMesh->transform());
    ASSERT_EQ(PeelableController::gravityPoints.size(), 1u);
    EXPECT_EQ(PeelableController::gravityPoints[0], Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(PeelableAwakeTest, KeepsAuthoredMaterialsAndGravityPointsInOrder) {
    engine::GameObject* a = world.CreateGameObject("A");
    a->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    engine::GameObject* b = world.CreateGameObject("B");
    b->transform()->SetPosition({0.0f, -1.0f, 0.0f});
    auto inner = std::make_shared<engine::Material>();
    const PeelableController* peelable = MakeFruit({.skin = MakeSphere(0.5f, 8, 6), .author = [&](PeelableController& p) {
        p.skinMaterial1 = inner;
        // Listed against the order of creation, so the result shows that the authored order is
        // kept.
        p.gravityPointTransforms = {b->transform(), a->transform()};
    }});
    EXPECT_EQ(peelable->skinMaterial1, inner);
    EXPECT_EQ(PeelableController::gravityPoints, (std::vector<Vector3>{{0, -1, 0}, {0, 1, 0}}));
}

// The first call comes before any fruit exists and must be neither an error nor remembered: the
// fruit made afterwards still starts without focus.
TEST_F(PeelableAwakeTest, FocusFollowsTheKnifeOnlyWithAFruit) {
    PeelableController::SetFocus(true); // no fruit yet: nothing to do
    PeelableController* peelable = MakeFruit({.skin = MakeSphere(0.5f, 8, 6)});
    EXPECT_FALSE(peelable->focusNow);
    PeelableController::SetFocus(true);
    EXPECT_TRUE(peelable->focusNow);
    EXPECT_EQ(PeelableController::editableLayer(), 8);
    EXPECT_EQ(PeelableController::editableLayerMask(), 1u << 8);
    EXPECT_EQ(peelable->GetFinalBaseRotationSpeed(), Vector3(0.0f, 135.0f, 0.0f));
}

// ============================================================================================
// Stored with the scene
// ============================================================================================

class NoNames : public engine::WriteContext {
public:
    // References are written as blanks, which is enough here because the test reads back just
    // numbers and lists.
    std::string IdOf(const engine::GameObject*) override { return ""; }
    std::string AssetPath(std::type_index, const void*) override { return ""; }
    std::string TemplatePath(const engine::GameObject*) override { return ""; }
};

// Grid cells written in a scene file must arrive in the component as they are, without a skin mesh
// to rebuild them from. Writing the component out again must give two keys per cell, the centre
// and the indices.
TEST_F(PeelingTest, ThePreparedGridIsAnAuthoredField) {
    std::vector<engine::GameObject*> roots;
    std::string error;
    const engine::Json scene = engine::Json::parse(R"({"objects": [{"id": "fruit", "components": [
        {"type": "PeelableController", "fields": {"targetCount": 12, "gridDivisionUnit": 0.2,
         "vertexGroupList": [{"groupPostion": [0.2, 0, 0], "vertexIndices": [0, 3]},
                             {"groupPostion": [0.2, 0.2, 0], "vertexIndices": [1]}]}}]}]})");
    ASSERT_TRUE(engine::ContentFile::LoadObjects(world, scene, "scenes/test.json", world.activeScene().handle, roots, error))
        << error;
    const auto* peelable = roots.at(0)->GetComponent<PeelableController>();
    ASSERT_NE(peelable, nullptr);
    ASSERT_EQ(peelable->vertexGroupList.size(), 2u);
    EXPECT_EQ(peelable->vertexGroupList[0].vertexIndices, (std::vector<int>{0, 3}));
    EXPECT_EQ(peelable->vertexGroupList[1].groupPostion, Vector3(0.2f, 0.2f, 0.0f));

    NoNames names;
    engine::Json written;
    engine::WriteFields(PeelableController::StaticType(), static_cast<const engine::Component*>(peelable), written,
                        names);
    const engine::Json& cell = written.at("vertexGroupList").at(0);
    EXPECT_EQ(cell.size(), 2u) << cell.dump(); // the temporary list is not stored
    EXPECT_EQ(cell.at("vertexIndices"), engine::Json::parse("[0, 3]"));
    EXPECT_FLOAT_EQ(written.at("targetCount").get<float>(), 12.0f);
}

} // namespace
} // namespace peelertest
