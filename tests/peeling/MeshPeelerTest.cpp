/*
 * Checks the peeler's set-up from a fruit and its stored vertex grid, the brush that lowers alpha
 * and moves vertices, and the measures of the cut that shape a strip. Point meshes put vertices at
 * chosen distances from the brush centre, so the expected alphas, widths and offsets can be worked
 * out by hand. A cut goes from the hit point, lifted along its normal, through the grid cells
 * within reach to the vertices inside the radius; colours and positions are then written to the
 * mesh, and the measures go to the strip. Where set-up fails, the tests require that later cuts
 * pass without effect.
 */
#include "PeelingTestSupport.h"

#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"

#include "engine/core/Random.h"
#include "engine/math/VectorOps.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace peelertest {
namespace {

using engine::Vector2;
using engine::Vector3;

// ============================================================================================
// Set-up
// ============================================================================================

class MeshPeelerSetUpTest : public PeelingTest {};

// r1, r2 and groupCheckDistance are squared distances. The brush radius of 0.07 gives r2 = 0.0049,
// and the cell reach of 0.07 + 0.15 * 0.87 = 0.2005 gives 0.0402. Code that compares against them
// must use squared lengths.
TEST_F(MeshPeelerSetUpTest, DerivesTheBrushFromTheDefaults) {
    const MeshPeeler* peeler = MakeScene({.skin = MakeSphere(0.5f, 16, 12)});
    ASSERT_TRUE(peeler->isSetUp());
    EXPECT_NEAR(MeshPeeler::standardHalfPeelWidth, 0.0749f, 1e-6f);
    EXPECT_FLOAT_EQ(peeler->r2, 0.0049f);
    EXPECT_NEAR(std::sqrt(peeler->r1), 0.0686f, 1e-6f); // the fully peeled core
    EXPECT_NEAR(peeler->groupCheckDistance, 0.0402f, 5e-5f);
    // The cut-off length is drawn at random, so only its range can be checked.
    EXPECT_GE(peeler->nextCutOffLength, 7500.0f);
    EXPECT_LE(peeler->nextCutOffLength, 12500.0f);
    EXPECT_EQ(peeler->currentProgress, 0.0f);
}

// The peeler has to work on its own copy of the mesh. Resetting the colours on the shared one
// would wipe its alpha gradient and carry the peeling over to everything else that uses it.
TEST_F(MeshPeelerSetUpTest, StartsFromAnUntouchedWhiteSkin) {
    const auto skin = MakeSphere(0.5f, 16, 12); // its colours carry an alpha gradient
    const MeshPeeler* peeler = MakeScene({.skin = skin});
    ASSERT_EQ(peeler->vcolors.size(), std::size_t(skin->vertexCount()));
    for (const engine::Color& c : peeler->vcolors) EXPECT_EQ(c, engine::Color::White());
    EXPECT_EQ(peeler->mesh->colors(), peeler->vcolors);
    const bool gradientKept = std::any_of(skin->colors().begin(), skin->colors().end(),
                                          [](const engine::Color& c) { return c.a < 1.0f; });
    EXPECT_TRUE(gradientKept) << "the shared mesh must stay untouched";
    // The mesh filter must hold the same copy that the brush writes to, or the cuts would not
    // show.
    EXPECT_EQ(peeler->mesh, peeler->meshFilter->mesh());
}

// There is a bin and a peeler but no fruit. Set-up reports the error and stays undone; after that
// a cut, an eject and further steps must all pass without touching any state.
TEST_F(MeshPeelerSetUpTest, NoPeelableLeavesAHarmlessPeeler) {
    MakeBin();
    MeshPeeler* peeler = MakePeeler();
    Step(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "peelable not found"));
    EXPECT_FALSE(peeler->isSetUp());
    Knife(*peeler, HitAt({0.0f, 0.0f, 0.0f}));
    peeler->Eject("No Input", true);
    EXPECT_EQ(peeler->currentProgress, 0.0f);
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    Step(2);
}

TEST_F(MeshPeelerSetUpTest, AnUnpreparedPeelableLeavesTheSceneRunning) {
    // With prepare off the fruit has no usable grid, so the cut below visits no vertex and total
    // stays 0.
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0, 0, 0}}), .prepare = false});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "PeelableControllerNotInitialized"));
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->total, 0);
    EXPECT_EQ(peeler->currentProgress, 0.0f);
    Step(2);
}

TEST_F(MeshPeelerSetUpTest, AGridMadeForAnotherMeshIsRefused) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0, 0, 0}}), .stored = [](PeelableController& p) {
        // The only valid index is 0. Accepting index 1 would let the brush read and write past the
        // end of the vertex and colour arrays, so set-up has to refuse the whole grid.
        p.vertexGroupList[0].vertexIndices.push_back(1); // the skin has one vertex
    }});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "vertex grid does not match the skin mesh"));
    EXPECT_FALSE(peeler->isSetUp());
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->total, 0);
}

// A strip made by hand before the peeler exists stands in for one left by the previous level. It
// is still registered after the first step and gone after the second, so code that runs in the
// first frame must expect old strips in the list.
TEST_F(MeshPeelerSetUpTest, ClearsTheLastLevelsStripsOneFrameLater) {
    auto leftover = std::make_unique<PeelBuilder>(nullptr, HitAt({0, 0, 0}), -500.0f, -240.0f, 0.1f, 24);
    // A tracking reference rather than a raw pointer: it turns false once the transform is
    // destroyed, which makes the clearing visible.
    const engine::Ref<engine::Transform> root = leftover->root;
    MakeFruit({.skin = MakeSphere(0.5f, 16, 12)});
    MakePeeler();
    Step(1);
    EXPECT_TRUE(root);
    EXPECT_EQ(PeelBuilder::allRegisteredPeels.size(), 1u);
    Step(1);
    EXPECT_FALSE(root);
    // The list is empty even though `leftover` still owns its builder here, so clearing does not
    // wait for the owner to let go.
    EXPECT_TRUE(PeelBuilder::allRegisteredPeels.empty());
}

TEST_F(MeshPeelerSetUpTest, PreparesPressedInPositionsAndNearestGravityPoints) {
    engine::GameObject* up = world.CreateGameObject("Up");
    up->transform()->SetPosition({1.0f, 1.0f, 0.0f});
    engine::GameObject* down = world.CreateGameObject("Down");
    down->transform()->SetPosition({1.0f, -1.0f, 0.0f});
    // The fruit sits at x = 1, so the points are (0, +-1, 0) in the skin's space. Vertex 1 is
    // as far from both: the first of them wins.
    const MeshPeeler* peeler = MakeScene(
        {.skin = MakePointMesh({{0.0f, -0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.9f, 0.0f}}),
         .position = {1.0f, 0.0f, 0.0f},
         .author = [&](PeelableController& p) { p.gravityPointTransforms = {down->transform(), up->transform()}; }},
        [](MeshPeeler& m) { m.vertexImpressionDistance = 0.01f; });
    // The points keep the order in which the fruit lists them, down before up, and the indices
    // below refer to that order.
    EXPECT_EQ(peeler->gravityPoints, (std::vector<Vector3>{{0, -1, 0}, {0, 1, 0}}));
    // Vertex 0 at y = -0.5 is nearest to point 0, and vertex 2 at y = 0.9 is 0.1 from point 1.
    EXPECT_EQ(peeler->gravityPointIndices, (std::vector<int>{0, 0, 1}));
    // Pressing in moves a vertex against its normal: z = 0 - (-1) * 0.01 = 0.01.
    EXPECT_EQ(peeler->depressedvertices[1], Vector3(0.5f, 0.0f, 0.01f)); // normal (0, 0, -1)
}

// ============================================================================================
// The brush
// ============================================================================================

class MeshPeelerBrushTest : public PeelingTest {};

// Up to the core radius of 0.0686 the skin goes entirely. Between core and rim the alpha is capped
// at (r2 - d * d) / (r2 - r1): at 0.069 that is 0.000139 / 0.000194 = 0.716, and it falls towards
// 0 at the rim. From the rim outwards it climbs again from a half, at 0.08 to 0.5 + 0.5 * 0.01 /
// 0.035 = 0.643.
TEST_F(MeshPeelerBrushTest, ThinSkinFadesFromTheCoreToTheRim) {
    struct Case {
        float distance;
        float alphaLeft;
        bool inside;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, true},     {0.0685f, 0.0f, true}, {0.069f, 0.7163f, true}, {0.0695f, 0.3595f, true},
        // Outside the brush (from exactly its radius on) the skin stays, its alpha lowered
        // to a half at the rim and back to 1 half the radius further out: the soft edge that
        // the skin shaders draw the cut along.
        {0.07f, 0.5f, false}, {0.08f, 0.6429f, false}, {0.0951f, 0.8586f, false}, {0.1051f, 1.0f, false},
    };
    std::vector<Vector3> positions;
    for (const Case& c : cases) positions.emplace_back(c.distance, 0.0f, 0.0f);
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh(positions)});

    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));

    float removed = 0.0f;
    int inside = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(peeler->vcolors[i].a, cases[i].alphaLeft, 1e-4f) << "at distance " << cases[i].distance;
        // Summed over all vertices, because the alpha lost in the soft edge outside the brush
        // counts as progress too.
        removed += 1.0f - peeler->vcolors[i].a;
        inside += cases[i].inside ? 1 : 0;
    }
    // Only the four vertices inside the radius are counted. All of them still had skin, so dirty
    // reaches the same number.
    EXPECT_EQ(peeler->total, inside);
    EXPECT_EQ(peeler->dirty, float(inside));
    EXPECT_NEAR(peeler->currentProgress, removed, 1e-5f);
}

// Both vertices lie well inside the brush, so only the centre of their cell decides whether they
// are visited. The comparison is strict: a centre at exactly the reach is left out, and the next
// smaller float is taken in.
TEST_F(MeshPeelerBrushTest, ACellCentreExactlyAtTheReachIsSkipped) {
    const float reach = 0.07f + 0.15f * 0.87f; // the set-up's cell reach with the defaults
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.01f, 0, 0}, {0.02f, 0, 0}}),
                                    .stored = [&](PeelableController& p) {
                                        VertexGroup atReach, inside;
                                        atReach.groupPostion = {reach, 0.0f, 0.0f};
                                        atReach.vertexIndices = {0};
                                        inside.groupPostion = {std::nextafter(reach, 0.0f), 0.0f, 0.0f};
                                        inside.vertexIndices = {1};
                                        p.vertexGroupList = {atReach, inside};
                                    }});
    // Exact equality is needed here; a rounding difference would move the limit and the two cells
    // would no longer lie on either side of it.
    ASSERT_EQ(peeler->groupCheckDistance, reach * reach);
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->vcolors[0].a, 1.0f);
    EXPECT_EQ(peeler->vcolors[1].a, 0.0f);
    EXPECT_EQ(peeler->total, 1);
}

// The one vertex is 1.0 away, out of the brush's reach. Each measure must then hold its empty
// value, with the closest distance at the float maximum, and no strip may start from them.
TEST_F(MeshPeelerBrushTest, AnUpdateWithoutVerticesMeasuresNothing) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{1.0f, 0, 0}})});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->total, 0);
    EXPECT_EQ(peeler->dirty, 0.0f);
    EXPECT_EQ(peeler->uvUp, Vector2(0.0f));
    EXPECT_EQ(peeler->uvDown, Vector2(0.0f));
    EXPECT_EQ(peeler->closestSqrDist, std::numeric_limits<float>::max());
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
}

// All three vertices lie in the core, so the first cut clears them. The second still finds 3
// vertices but no skin, and that zero share is what keeps a strip from starting on peeled ground.
TEST_F(MeshPeelerBrushTest, PeeledSkinCountsAsBrushedButNotAsDirty) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, 0, 0}, {0.01f, 0, 0}, {0.0f, 0.02f, 0}})});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->dirty, 3.0f);
    const float progress = peeler->currentProgress;
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->total, 3);
    EXPECT_EQ(peeler->dirty, 0.0f);
    EXPECT_EQ(peeler->currentProgress, progress);
}

TEST_F(MeshPeelerBrushTest, AFadedRimVertexStillMeasuresTheCut) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.069f, 0.0f, 0.0f}})});
    // The brush only ever lowers alpha here, so a value already below the cap is kept and adds no
    // progress. Some skin remains, though, and the vertex still counts as dirty and takes part in
    // the measures.
    peeler->vcolors[0].a = 0.5f; // below its cap of about 0.716 there
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->vcolors[0].a, 0.5f);
    EXPECT_EQ(peeler->currentProgress, 0.0f);
    EXPECT_EQ(peeler->dirty, 1.0f);
    EXPECT_GT(peeler->distCumulitive, 0.0f);
    // The point mesh uses x and y as texture coordinates. As the only vertex measured, this one is
    // both the upper and the lower edge of the cut.
    EXPECT_EQ(peeler->uvUp, Vector2(0.069f, 0.0f));
    EXPECT_EQ(peeler->uvDown, Vector2(0.069f, 0.0f));
}

TEST_F(MeshPeelerBrushTest, ThickSkinRemovesOneUnitPerVertexAndPressesItIn) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, 0, 0}, {0.069f, 0, 0}, {0.3f, 0, 0}}),
                                    .shader = THICK_SHADER},
                                   [](MeshPeeler& m) { m.vertexImpressionDistance = 0.01f; });
    // Thick skin ignores how much alpha was left: this vertex still adds a full unit, which makes
    // the progress 2.
    peeler->vcolors[1].a = 0.3f;
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->currentProgress, 2.0f);
    // Peeled, marked below 0 by how deep inside the cut each lies (a fifth per half radius,
    // at most a fifth): the centre as deep as marks go, the vertex at the rim barely.
    EXPECT_FLOAT_EQ(peeler->vcolors[0].a, -0.2f);
    EXPECT_NEAR(peeler->vcolors[1].a, -0.2f * 0.001f / 0.035f, 1e-5f);
    EXPECT_NEAR(peeler->vcolors[2].a, 1.0f, 0.0f) << "beyond the soft edge";
    EXPECT_EQ(peeler->vertices[0], Vector3(0.0f, 0.0f, 0.01f));
    // Read from the mesh and not from the working array, to show that the moved positions were
    // written back.
    EXPECT_EQ(peeler->mesh->vertices()[1], Vector3(0.069f, 0.0f, 0.01f));
    EXPECT_EQ(peeler->mesh->vertices()[2], Vector3(0.3f, 0.0f, 0.0f));

    // A peeled vertex adds nothing and is not moved again, wherever the brush finds it now.
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->currentProgress, 2.0f);
    EXPECT_EQ(peeler->dirty, 0.0f);
    EXPECT_EQ(peeler->vertices[0], Vector3(0.0f, 0.0f, 0.01f));
}

// The impression distance stays at its default here, and a peeled vertex then moves all the way to
// its nearest gravity point instead of a small step inwards. The fruit is at the origin, so the
// world position of the point can be compared directly.
TEST_F(MeshPeelerBrushTest, WithoutImpressionDepthPeeledSkinCollapsesOntoItsGravityPoint) {
    engine::GameObject* core = world.CreateGameObject("Core");
    core->transform()->SetPosition({0.0f, 0.0f, 0.4f});
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.01f, 0, 0}}),
                                    .shader = THICK_SHADER,
                                    .author = [&](PeelableController& p) { p.gravityPointTransforms = {core->transform()}; }});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->vertices[0], Vector3(0.0f, 0.0f, 0.4f));
}

// From the brush centre the vertex is about 0.2 away, beyond both the radius and the soft edge, so
// SPHERE leaves it alone. TUNNEL measures the distance from the ray, 0.01, and clears it.
TEST_F(MeshPeelerBrushTest, ASweepHitBrushesAlongTheKnifeRay) {
    struct Case {
        VertexOpMode mode;
        float alphaOnRay;
    };
    // A vertex 0.2 behind the hit point but 0.01 from the ray.
    for (const Case c : {Case{VertexOpMode::SPHERE, 1.0f}, Case{VertexOpMode::TUNNEL, 0.0f}}) {
        SCOPED_TRACE(int(c.mode));
        MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.01f, 0.0f, 0.2f}})});
        Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}), c.mode);
        EXPECT_EQ(peeler->vcolors[0].a, c.alphaOnRay);
    }
}

class MeshPeelerWriteBackTest : public PeelingTest, public ::testing::WithParamInterface<std::string_view> {};

// The colours and positions must get a new version on every update, even when the second and third
// cuts change nothing, and the mesh must then match the working arrays.
TEST_P(MeshPeelerWriteBackTest, EveryUpdateWritesTheSkinBack) {
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, 0, 0}, {0.069f, 0, 0}, {0.5f, 0, 0}}),
                                    .shader = GetParam()},
                                   [](MeshPeeler& m) { m.vertexImpressionDistance = 0.01f; });
    engine::Mesh& skin = *peeler->mesh;
    for (int update = 0; update < 3; ++update) {
        const auto colorsVersion = skin.version(engine::Mesh::COLORS);
        const auto positionsVersion = skin.version(engine::Mesh::POSITIONS);
        Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f})); // changes something only the first time
        EXPECT_GT(skin.version(engine::Mesh::COLORS), colorsVersion);
        EXPECT_GT(skin.version(engine::Mesh::POSITIONS), positionsVersion);
        EXPECT_EQ(skin.colors(), peeler->vcolors);
        EXPECT_EQ(skin.vertices(), peeler->vertices);
    }
    // At most 0 rather than equal to it, since thick skin marks peeled vertices with a negative
    // alpha while thin skin stops at 0.
    EXPECT_LE(skin.colors()[0].a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ThinAndThick, MeshPeelerWriteBackTest, ::testing::Values(THIN_SHADER, THICK_SHADER));

// A tie does not replace the vertex already stored, so the result depends on vertex order. With y
// = 0.03 for both, the first one supplies x = 0 to both edges.
TEST_F(MeshPeelerBrushTest, OfEquallyPlacedVerticesTheFirstGivesTheTextureCoordinates) {
    // Both lie at the same distance across the cut (only their position along it differs).
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, 0.03f, 0.0f}, {0.01f, 0.03f, 0.0f}})});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(peeler->uvUp, Vector2(0.0f, 0.03f));
    EXPECT_EQ(peeler->uvDown, Vector2(0.0f, 0.03f));
}


// ============================================================================================
// The travel frame and the cut's measures
// ============================================================================================

class MeshPeelerTravelFrameTest : public PeelingTest {};

TEST_F(MeshPeelerTravelFrameTest, NewFibersLeanTowardsTheSkinInBothFrames) {
    // A knife stroke along +X a little below a band of skin centred on y = 0.03. The strip
    // starts in the fresh frame (reference line far to one side of the cut) and follows its own
    // fibers from the third one on (reference line on the other side): the sideways offset
    // must point to the skin in both. The curl is off so that the strip stays in the plane.
    std::vector<Vector3> row;
    // The band runs from x = -0.1 to 1.2, so the brush has skin ahead and behind over the whole
    // stroke from 0 to 1.
    for (int i = -20; i <= 240; ++i)
        for (const float y : {0.025f, 0.03f, 0.035f}) row.emplace_back(0.005f * float(i), y, 0.0f);
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh(row)}, [](MeshPeeler& m) {
        m.rotationPerTravelUnit = 0.0f;
        m.rotationReductionMax = 0.0f;
    });

    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(peeler->IsGeneratingPeelNow());
    const PeelBuilder& strip = *peeler->peelBuilder;
    ASSERT_EQ(strip.fibers.size(), 2u);
    // The knife is at y = 0 and the band is centred on 0.03, so the offset from knife to skin is
    // +0.03. A wrong sign in either frame would put the strip at -0.03.
    EXPECT_NEAR(strip.fibers[0].rootOffset.y, 0.03f, 1e-3f);
    EXPECT_EQ(strip.fibers[1].rootOffset, strip.fibers[0].rootOffset);

    for (int i = 1; i <= 100; ++i) {
        Step(1);
        Knife(*peeler, HitLiftedTo({0.01f * float(i), 0.0f, 0.0f}));
        // `strip` refers to the first builder, so this has to hold before its fibers are read
        // again; a break would have put another builder in its place.
        ASSERT_EQ(peeler->peelBuilder.get(), &strip) << "the stroke broke off at step " << i;
    }
    ASSERT_GE(strip.fibers.size(), 9u);
    EXPECT_NEAR(strip.fibers[2].rootOffset.y, 0.03f, 1e-3f); // still the fresh frame
    const Vector3 last = strip.fibers.back().rootOffset;
    EXPECT_NEAR(last.y, 0.03f, 1e-3f);
    // The offset runs purely across the cut; a part along x would shift the fiber along the
    // stroke.
    EXPECT_NEAR(last.x, 0.0f, 1e-4f);
    EXPECT_NEAR(last.z, 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Dot(peeler->GetTravelDirectionFromPeelBuilder(), engine::vec3::right), 1.0f, 1e-4f);
}

struct WidthCase {
    float lowY, highY; // two vertices across the cut, the knife at y = 0
    float halfWidth;
};

class MeshPeelerWidthTest : public PeelingTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(MeshPeelerWidthTest, TheStripIsAsWideAsTheCutUpToTheStandardWidth) {
    const WidthCase c = GetParam();
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, c.lowY, 0.0f}, {0.0f, c.highY, 0.0f}})});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(peeler->IsGeneratingPeelNow());
    EXPECT_NEAR(peeler->peelBuilder->fibers[0].halfPeelWidth, c.halfWidth, 5e-5f);
    // The peeler remembers the width it gave the strip, already capped.
    EXPECT_NEAR(peeler->lastWidth, c.halfWidth, 5e-5f);
    // The centre of the skin removed, seen from the knife: (low + high) / 2 for two vertices.
    EXPECT_NEAR(peeler->runningLastCentreOffset, -(c.lowY + c.highY) / 2.0f, 5e-5f);
}

// 0.55 x the spread across the cut, at most 0.0749; a single line of skin has no width.
INSTANTIATE_TEST_SUITE_P(Spreads, MeshPeelerWidthTest,
                         ::testing::Values(WidthCase{0.01f, 0.05f, 0.022f}, WidthCase{-0.06f, 0.06f, 0.066f},
                                           WidthCase{-0.069f, 0.069f, 0.0749f}, WidthCase{0.03f, 0.03f, 0.0f}));

// Only the sphere-thin operation reports a cell without vertices.
struct InvalidCellCase {
    VertexOpMode mode;
    std::string_view shader;
    int logLines;
};

class MeshPeelerInvalidCellTest : public PeelingTest, public ::testing::WithParamInterface<InvalidCellCase> {};

// One empty cell is added behind the valid ones. It must be passed over without ending the loop or
// touching a vertex, and the real cell must still be brushed.
TEST_P(MeshPeelerInvalidCellTest, SkipsCellsWithoutVertices) {
    const InvalidCellCase c = GetParam();
    MeshPeeler* peeler = MakeScene({.skin = MakePointMesh({{0.0f, 0, 0}}),
                                    .shader = c.shader,
                                    .stored = [](PeelableController& p) { p.vertexGroupList.emplace_back(); }});
    Knife(*peeler, HitLiftedTo({0.0f, 0.0f, 0.0f}), c.mode);
    EXPECT_EQ(log.Count(engine::LogType::Info, "<color='red'>vindices is invalid</color>"), c.logLines);
    // Shows that the filled cell was worked on in all four combinations; thick skin goes below 0.
    EXPECT_LE(peeler->vcolors[0].a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EachOperation, MeshPeelerInvalidCellTest,
                         ::testing::Values(InvalidCellCase{VertexOpMode::SPHERE, THIN_SHADER, 1},
                                           InvalidCellCase{VertexOpMode::SPHERE, THICK_SHADER, 0},
                                           InvalidCellCase{VertexOpMode::TUNNEL, THIN_SHADER, 0},
                                           InvalidCellCase{VertexOpMode::TUNNEL, THICK_SHADER, 0}));

// The grid must find every vertex the brush reaches, whatever the cell size.
class MeshPeelerGridTest : public PeelingTest, public ::testing::WithParamInterface<float> {};

// Compares the grid search with a plain count over every vertex. A cell wrongly left out makes
// total too small, and a vertex listed in two visited cells makes it too large.
TEST_P(MeshPeelerGridTest, FindsEveryVertexInsideTheBrush) {
    const auto skin = MakeSphere(0.5f, 64, 48);
    MeshPeeler* peeler = MakeScene({.skin = skin, .gridDivisionUnit = GetParam()});
    // A fixed seed gives the same 200 hits on each run, so a failing hit number can be reproduced.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        const Vector3 n = engine::Random::onUnitSphere();
        const engine::RaycastHit hit = HitAt(n * 0.5f, n);
        // The same centre as the brush uses: the hit point moved out along its normal by the
        // extrusion. Counting around the bare hit point would give other vertices.
        const Vector3 lifted = hit.point + hit.normal * peeler->extrusion;
        int expected = 0;
        // Strictly less, as in the brush, where a vertex at exactly the radius is outside. Peeled
        // vertices are counted as well, so overlap with earlier hits does not matter.
        for (const Vector3& v : skin->vertices()) expected += engine::SqrMagnitude(v - lifted) < peeler->r2 ? 1 : 0;
        Knife(*peeler, hit);
        ASSERT_EQ(peeler->total, expected) << "hit " << i;
    }
}

// Besides 0.15 this tries cells smaller than the brush radius and cells several times larger,
// since the reach has to grow with the cell size to stay complete.
INSTANTIATE_TEST_SUITE_P(CellSizes, MeshPeelerGridTest, ::testing::Values(0.15f, 0.04f, 0.3f));

} // namespace
} // namespace peelertest
