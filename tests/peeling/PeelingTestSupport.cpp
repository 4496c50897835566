/*
 * Builds the small scenes the peeling tests run in and keeps the program's shared state from
 * leaking between tests. The fixture's constructor registers types, resets the statics, names the
 * layers and seeds the random numbers; its destructor resets the statics again. On top of that,
 * MakeFruit assembles and activates a fruit, and MakeScene adds a bin and a peeler and steps two
 * frames. The hit helpers then make contacts on the current fruit, which Knife passes to the
 * peeler.
 */
#include "PeelingTestSupport.h"

#include "peeling/InstantMeshMorf.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelLengthDataGenerator.h"
#include "shell/MainGameManager.h"
#include "shell/QuickSettings.h"

#include "drav/DravTypes.h"
#include "drav/Pool.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSphere.h"
#include "engine/render/RenderTypes.h"

#include <array>

namespace peelertest {

namespace {

// The array index is the layer number. EditableMesh has to stay at 8, the number the focus test
// expects; indices left out keep an empty name.
void UseGameLayers() {
    std::array<std::string, engine::LayerMask::LAYER_COUNT> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "EditableMesh";
    engine::LayerMask::SetNames(names);
}

void ResetShared() {
    PeelDrawThreader::ResetForTests(); // joins any worker before the statics below go
    PeelBuilder::ResetStatics();
    MeshPeeler::ResetStatics();
    PeelableController::ResetStatics();
    MainGameManager::ResetForTests();
    DRAV::Pool::ResetForTests();
    engine::LayerMask::Reset();
    engine::Random::Reset();
}

} // namespace

// Vertex i is positions[i], which lets tests speak of vertices by number. No triangles are set;
// the normals all face -z and the texture coordinates repeat x and y.
std::shared_ptr<engine::Mesh> MakePointMesh(const std::vector<engine::Vector3>& positions) {
    auto mesh = std::make_shared<engine::Mesh>("points");
    std::vector<engine::Vector2> uv;
    for (const engine::Vector3& p : positions) uv.emplace_back(p.x, p.y);
    mesh->SetVertices(positions);
    mesh->SetNormals(std::vector<engine::Vector3>(positions.size(), engine::Vector3(0.0f, 0.0f, -1.0f)));
    mesh->SetUVs(std::move(uv));
    return mesh;
}

// Seam and poles have vertices of their own, so 8 by 6 segments give 9 * 7 = 63 vertices.
std::shared_ptr<engine::Mesh> MakeSphere(float radius, int longitudeSegments, int latitudeSegments) {
    engine::SphereShape shape;
    shape.radius = radius;
    shape.longitudeSegments = longitudeSegments;
    shape.latitudeSegments = latitudeSegments;
    return engine::MakeSphereMesh(shape);
}

// This work sits in the constructor and not in SetUp, because a derived fixture overrides SetUp
// without calling a base version and runs it several times in one test.
PeelingTest::PeelingTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    DRAV::RegisterTypes();
    // The peeling types by name, as a scene file names them.
    PeelableController::StaticType();
    MeshPeeler::StaticType();
    InstantMeshMorf::StaticType();
    // Must come before the layer names and the seed, since it resets both the layer mask and the
    // random generator.
    ResetShared();
    UseGameLayers();
    engine::Random::InitState(20240605);
}

// The body runs before the fixture's members are destroyed, so workers are joined and statics
// reset while the world still exists.
PeelingTest::~PeelingTest() {
    ResetShared();
    engine::Log::SetConsoleEnabled(true);
}

void PeelingTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
}

// The order matters. The fruit is dormant while it is put together, author sets values that
// EditorInit must respect, stored changes the result of EditorInit as a saved scene could, and
// activation comes last and sees all of it.
PeelableController* PeelingTest::MakeFruit(const FruitSetup& setup) {
    engine::GameObject* fruit = world.CreateDormant("Fruit", world.activeScene().handle);
    fruit->transform()->SetPosition(setup.position);
    engine::GameObject* skin = world.CreateGameObject("Skin", fruit->transform());
    skin->AddComponent<engine::MeshFilter>()->SetSharedMesh(setup.skin);
    const engine::Shader* shader = engine::Shader::Find(setup.shader);
    // An unknown shader name gives the default shader instead of a null one.
    skin->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(shader ? *shader : engine::Shader::Default()));

    auto* peelable = fruit->AddComponent<PeelableController>();
    peelable->gridDivisionUnit = setup.gridDivisionUnit;
    peelable->skinMaterial0 = std::make_shared<engine::Material>();
    if (setup.author) setup.author(*peelable);
    if (setup.prepare) peelable->EditorInit(false);
    if (setup.stored) setup.stored(*peelable);
    world.Activate(fruit);
    return peelable;
}

MeshPeeler* PeelingTest::MakePeeler(const std::function<void(MeshPeeler&)>& author) {
    auto* peeler = world.CreateGameObject("Peeler")->AddComponent<MeshPeeler>();
    // Runs once the component exists but before another frame is stepped.
    if (author) author(*peeler);
    return peeler;
}

TrashManager* PeelingTest::MakeBin() {
    auto* bin = world.CreateGameObject("Bin")->AddComponent<TrashManager>();
    bin->dontEjectWithPhysics = true;
    return bin;
}

MeshPeeler* PeelingTest::MakeScene(const FruitSetup& setup, const std::function<void(MeshPeeler&)>& author) {
    // The fruit has to come first, because the peeler's set-up fails without a fruit instance.
    MakeFruit(setup);
    MakeBin();
    MeshPeeler* peeler = MakePeeler(author);
    Step(2); // the set-up, then the frame after it
    return peeler;
}

void PeelingTest::ShowEjectLog() {
    auto settings = std::make_shared<QuickSettings>();
    settings->showEjectLog = true;
    MainGameManager::settings = settings;
}

engine::RaycastHit PeelingTest::HitAt(const engine::Vector3& point, const engine::Vector3& normal) const {
    engine::RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    const PeelableController* peelable = PeelableController::instance.get();
    // Without a fruit, or with one that has no collider, the hit carries just the point and
    // normal.
    if (peelable && peelable->meshCollider) {
        hit.collider = peelable->meshCollider.get();
        hit.transform = peelable->meshCollider->transform();
    }
    return hit;
}

// Valid while the peeler keeps its default extrusion; a test that changes it has to work out its
// own offset and use HitAt.
engine::RaycastHit PeelingTest::HitLiftedTo(const engine::Vector3& lifted) const {
    // The default extrusion along the normal (0, 0, -1) of a hit at z = 0.002 gives z = 0 exactly.
    return HitAt(lifted + engine::Vector3(0.0f, 0.0f, 0.002f));
}

void PeelingTest::Knife(MeshPeeler& peeler, const engine::RaycastHit& hit, VertexOpMode mode) {
    // Starts one normal's length off the surface and points back at it. A hit at z = 0.002 with
    // normal (0, 0, -1) gives an origin at z = -0.998 and a direction of +z, reaching the point at
    // distance 1.
    const engine::Ray ray{hit.point + hit.normal, -hit.normal};
    peeler.OnKnifeUpdate(hit, mode, ray);
}

} // namespace peelertest
