// The kitchen's cut produce: every piece is a closed solid wound outward and centred on its
// own middle; the pieces put back at their positions tile the produce along its axis, cut
// where the templates say; the groups' halves and wedges stay on their side of the axis.
#include "tests/tools/MeshChecks.h"
#include "tools/kitchen/Kitchen.h"
#include "tools/kitchen/ProduceFiles.h"

#include "engine/content/MeshIO.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>


namespace bake {
namespace {

using engine::Mesh;
using engine::Vector3;

// The skin and the cut faces alone (sub-meshes 0 and 1): a calyx on top is not part of the solid.
Mesh Solid(const Mesh& mesh) {
    Mesh solid("solid");
    // Every vertex is copied, so the indices of both sub-meshes stay valid without renumbering.
    // Vertices used only by a calyx remain in the list but no triangle refers to them.
    solid.SetVertices(mesh.vertices());
    std::vector<std::uint32_t> tris = mesh.GetTriangles(0);
    // A mesh without cut faces is accepted here; ExpectClosedSolid is what demands the second
    // sub-mesh.
    if (mesh.subMeshCount() > 1) {
        const auto& cut = mesh.GetTriangles(1);
        tris.insert(tris.end(), cut.begin(), cut.end());
    }
    solid.SetTriangles(tris);
    return solid;
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// surface the result does not depend on where the origin lies, and it is positive when the
// triangles face outward. The triangle (1,0,0), (0,1,0), (0,0,1) faces away from the origin and
// adds 1/6; reversed, it adds -1/6.
float SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    for (std::size_t t = 0; t < std::size_t(mesh.triangleCount()); ++t) {
        const auto tri = test::Triangle(mesh, t);
        volume += glm::dot(tri[0], glm::cross(tri[1], tri[2])) / 6.0f;
    }
    return volume;
}

// Lowest and highest x of the solid's triangles.
std::pair<float, float> SolidExtentX(const Mesh& mesh) {
    const Mesh solid = Solid(mesh);
    float lo = 1e9f, hi = -1e9f;
    // Goes through the indices and not the vertex list, because the list may still hold calyx
    // vertices that would widen the range.
    for (const std::uint32_t v : solid.GetTriangles(0)) {
        lo = std::min(lo, solid.vertices()[v].x);
        hi = std::max(hi, solid.vertices()[v].x);
    }
    return {lo, hi};
}

void ExpectClosedSolid(const Mesh& mesh, const std::string& label) {
    const Mesh solid = Solid(mesh);
    // Comes before the volume check because the sign of the volume means little on an open
    // surface. Both run on the merged solid: skin or cut faces alone have open borders where they
    // meet.
    EXPECT_EQ(test::OpenOrOverusedEdges(solid), 0u) << label << " is not closed";
    EXPECT_GT(SignedVolume(solid), 0.0f) << label << " is wound inside out";
    // Guards the access to sub-mesh 1 below. In a helper a failed ASSERT returns to the caller,
    // and the calling test carries on.
    ASSERT_GE(mesh.subMeshCount(), 2) << label;
    EXPECT_FALSE(mesh.GetTriangles(1).empty()) << label << " has no cut face";
}

// Runs each test once per produce shape; the parameter is an index into BoardProduceShapes().
class CutProduceTest : public ::testing::TestWithParam<int> {
protected:
    ProduceShape shape = BoardProduceShapes()[std::size_t(GetParam())];
    // Built from shape, so it must stay declared after it: members are initialised in declaration
    // order.
    ProduceSolid solid{shape};
};

TEST_P(CutProduceTest, BoardPartsAreClosedCentredAndTileTheProduce) {
    std::vector<Mesh> meshes;
    const auto parts = CutParts(solid, solid.BoardPieces(), "x.glb", "part", meshes);
    // Fatal, because the loop below indexes meshes and parts together.
    ASSERT_EQ(parts.size(), std::size_t(shape.parts));
    // Walks from +X to -X. It holds the x at which the previous part ended, beginning with the end
    // of the whole solid.
    float previousLow = solid.xMax();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string label = fmt::format("{} {}", shape.name, parts[i].name);
        EXPECT_EQ(parts[i].name, fmt::format("Part {}", i));
        ExpectClosedSolid(meshes[i], label);
        EXPECT_LT(glm::length(meshes[i].bounds().center), 1e-4f) << label << " is not centred on itself";
        // Back in place, each part ends where the previous one began.
        const auto [lo, hi] = SolidExtentX(meshes[i]);
        // The mesh is centred on itself, so its position has to be added to get back to produce
        // coordinates. A gap or an overlap between neighbours shows up as a difference here.
        EXPECT_NEAR(parts[i].position.x + hi, previousLow, 2e-4f) << label;
        previousLow = parts[i].position.x + lo;
        // Part 0 runs from the end of the produce to the first cut, and the parts between are one
        // thickness wide. With a first cut at 0.5 and a thickness of 0.1, part 1 would span 0.4 to
        // 0.5. The last part takes whatever is left, so its width is not checked.
        if (i == 0) {
            EXPECT_NEAR(previousLow, shape.firstCut, 2e-4f) << label << ": the first cut";
        } else if (i + 1 < parts.size()) {
            EXPECT_NEAR(hi - lo, shape.thickness, 2e-4f) << label;
        }
    }
    // Together with the joins checked above, this proves that the parts cover the whole length.
    EXPECT_NEAR(previousLow, solid.xMin(), 2e-4f);
    EXPECT_GE(shape.thickness, 0.09f);
    EXPECT_LE(shape.thickness, 0.16f);
}

TEST_P(CutProduceTest, PlateSlicesAreEqualClosedSlices) {
    std::vector<Mesh> meshes;
    const auto parts = CutParts(solid, solid.PlatePieces(), "x.glb", "plate", meshes);
    ASSERT_GE(parts.size(), 4u);
    ASSERT_LE(parts.size(), 6u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ExpectClosedSolid(meshes[i], fmt::format("{} plate {}", shape.name, i));
        // All plate slices have the full thickness; unlike the board parts, there is no odd-sized
        // end piece.
        EXPECT_NEAR(meshes[i].bounds().size().x, shape.thickness, 2e-4f);
        if (i > 0) {
            // Strictly decreasing, so two slices cannot share a place along the axis.
            EXPECT_LT(parts[i].position.x, parts[i - 1].position.x) << "part 0 is the one furthest toward +X";
        }
    }
}

std::string ShapeName(const ::testing::TestParamInfo<int>& info) { return BoardProduceShapes()[std::size_t(info.param)].name; }

// Range excludes its end, so this covers indices 0 to 4. A shape added to the list is not tested
// until the 5 is raised.
INSTANTIATE_TEST_SUITE_P(Produce, CutProduceTest, ::testing::Range(0, 5), ShapeName);

TEST(CucumberGroups, HalvesKeepToTheirSideAndAreClosed) {
    std::vector<Mesh> meshes;
    const kit::Json objects = CucumberHalfObjects(0.0f, meshes);
    // Advances only for objects that have components, because the group objects own no mesh. This
    // relies on meshes being filled in the same order as the objects.
    std::size_t mesh = 0;
    for (const kit::Json& o : objects) {
        if (!o.contains("components")) continue;
        const std::string parent = o["parent"];
        // half0 lies toward +Z and half1 toward -Z. The assertion that follows rejects other
        // parents, which would otherwise be taken for half1.
        const float side = parent == "half0" ? 1.0f : -1.0f;
        ASSERT_TRUE(parent == "half0" || parent == "half1") << parent;
        const Mesh& m = meshes[mesh++];
        ExpectClosedSolid(m, parent + " " + o["name"].get<std::string>());
        const float z = o["position"][2].get<float>();
        // Distance from the plane z = 0 to the piece's closest face, counted as positive on the
        // piece's own side. For half1, a piece at z = -0.1 whose bounds reach 0.1 gives -(-0.1 +
        // 0.1) = 0, so it just touches. A negative result means it crosses, a positive one that it
        // leaves a gap.
        const float nearest = side > 0 ? z + m.bounds().min().z : -(z + m.bounds().max().z); // toward the split plane
        EXPECT_GT(nearest, -2e-4f) << parent << " " << o["name"] << " crosses the split plane";
        EXPECT_LT(nearest, 2e-4f) << parent << " " << o["name"] << " does not reach the split plane";
    }
    // Every mesh made must belong to an object that was visited.
    EXPECT_EQ(mesh, meshes.size());
    EXPECT_EQ(objects[1]["name"], "Half 0");
}

TEST(CucumberGroups, FlowerWedgesAreClosedAndMoveApartFromTheAxis) {
    std::vector<Mesh> meshes;
    const kit::Json together = CucumberFlowerObjects(0.0f, meshes);
    std::vector<Mesh> unused;
    // The same wedges with a spread of 0.1. Just the positions are compared, so the second set of
    // meshes is ignored.
    const kit::Json apart = CucumberFlowerObjects(0.1f, unused);
    ASSERT_EQ(meshes.size(), 6u);
    for (std::size_t k = 0; k < meshes.size(); ++k) {
        ExpectClosedSolid(meshes[k], fmt::format("wedge {}", k));
        // Entry 0 of the list is not a wedge, hence k + 1.
        EXPECT_EQ(together[k + 1]["name"], fmt::format("Piece {}", k));
        // The produce's axis is X, so Y and Z are the distance from it. They are placed in the
        // first two slots with a zero third, which makes length() measure that distance alone.
        const Vector3 p0(together[k + 1]["position"][1].get<float>(), together[k + 1]["position"][2].get<float>(), 0.0f);
        const Vector3 p1(apart[k + 1]["position"][1].get<float>(), apart[k + 1]["position"][2].get<float>(), 0.0f);
        // The spread is 0.1; asking for 0.09 leaves a little room for rounding and direction.
        EXPECT_GT(glm::length(p1), glm::length(p0) + 0.09f) << "wedge " << k << " moves out from the axis";
    }
}

} // namespace
} // namespace bake

namespace bake {
namespace {

// Reads the committed content, not a fresh bake. If the file cannot be opened, the parser gets
// empty input and throws, which fails the test.
nlohmann::json ReadContent(const std::string& path) {
    std::ifstream in(std::filesystem::path(PP_REPOSITORY_CONTENT_DIR) / path);
    return nlohmann::json::parse(in);
}

// The roll's clip starts from the pose the template lays the petals in (the "Idle" state has
// no clip, so a jump there would show), and ends with every petal gathered round the root.
TEST(TomatoRoll, TheClipStartsAtTheTemplatesPoseAndEndsInARose) {
    const auto roll = ReadContent("templates/kitchen/tomato_flower_roll.json");
    const auto clip = ReadContent("anims/tomato_roll_decorate.json");
    int petals = 0;
    for (const auto& o : roll["objects"]) {
        // An object without a parent is the root, which is not a petal.
        if (!o.contains("parent")) continue;
        ++petals;
        const std::string name = o["name"];
        bool position = false, rotation = false;
        for (const auto& track : clip["tracks"]) {
            // Clip tracks find their object by path, and the petals sit directly below the root,
            // so the path is simply the petal's name.
            if (track["path"] != name) continue;
            // Whatever is not a position track is compared with the template's rotation.
            const bool isPosition = track["property"] == "localPosition";
            const auto& pose = o[isPosition ? "position" : "rotation"];
            (isPosition ? position : rotation) = true;
            for (int axis = 0; axis < 3; ++axis) {
                // Each axis has its own list of keys, a key being a pair of time and value. So
                // front()[1] is the starting value and back()[0] the time of the last key.
                const auto& keys = track[std::string(1, "xyz"[axis])];
                EXPECT_FLOAT_EQ(keys.front()[1].get<float>(), pose[std::size_t(axis)].get<float>()) << name << " axis " << axis;
                EXPECT_LE(keys.back()[0].get<float>(), clip["length"].get<float>()) << name << " ends after the clip";
            }
            if (isPosition) {
                // Positions are relative to the root, so the length of the final one is the
                // petal's distance from the middle of the rose.
                const Vector3 end(track["x"].back()[1].get<float>(), track["y"].back()[1].get<float>(), track["z"].back()[1].get<float>());
                EXPECT_LT(glm::length(end), 0.15f) << name << " is not gathered into the rose";
            }
        }
        // Both tracks are required; a petal with just one would keep part of its template pose
        // throughout the clip.
        EXPECT_TRUE(position && rotation) << name << " is not animated";
    }
    EXPECT_GE(petals, 5);
    EXPECT_LE(petals, 7);
}

} // namespace
} // namespace bake

namespace bake {
namespace {

// The name picks one mesh out of a file that holds several. A failed load records the loader's
// message, but EXPECT does not stop the test, so null can be returned.
std::shared_ptr<Mesh> LoadKitchenMesh(const std::string& file, const std::string& name) {
    std::string error;
    auto mesh = engine::LoadMesh(std::filesystem::path(PP_REPOSITORY_CONTENT_DIR) / "meshes/kitchen" / file, error, name);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// The numbers scenes are authored from: where the board's and the plate's tops are, the
// rings' radii and facing, the knife's frame.
TEST(KitchenProps, BoardAndPlateTopsAreWhereScenesPutThings) {
    const auto board = LoadKitchenMesh("board.glb", "board");
    ASSERT_TRUE(board);
    EXPECT_NEAR(board->bounds().min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(board->bounds().max().y, 0.12f, 1e-5f);
    EXPECT_NEAR(board->bounds().size().x, 3.2f, 1e-4f);
    EXPECT_NEAR(board->bounds().size().z, 1.6f, 1e-4f);
    // The bounds show only the highest point. The ray, dropped from y = 1 at the centre, shows
    // that the surface itself is there: 1 - 0.12 = 0.88 away.
    const auto board0 = test::RayDistance(*board, Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(board0);
    EXPECT_NEAR(*board0, 1.0f - 0.12f, 1e-4f);

    const auto collider = LoadKitchenMesh("plate.glb", "collider");
    ASSERT_TRUE(collider);
    // From the centre outward, the collider must stay level, since scenes rest things on it at one
    // height. Starting at y = 1, one minus the distance is the height of the surface.
    for (const float r : {0.0f, 0.5f, 1.05f}) {
        const auto d = test::RayDistance(*collider, Vector3(r, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
        ASSERT_TRUE(d) << r;
        EXPECT_NEAR(1.0f - *d, 0.06f, 0.004f) << "the plate's well at r = " << r;
    }
    // Extents are half sizes, so the plate is 2.6 across.
    EXPECT_NEAR(LoadKitchenMesh("plate.glb", "plate")->bounds().extents.x, 1.3f, 1e-4f);
}

TEST(KitchenProps, ZoneRingsLieFlatAtTheirRadiusFacingUp) {
    for (const int r : {30, 45, 60, 75, 90, 105}) {
        const auto ring = LoadKitchenMesh("zones.glb", fmt::format("ring_{}", r));
        ASSERT_TRUE(ring);
        // The number in a mesh name is the radius in hundredths: ring_45 has radius 0.45, and its
        // outer edge is expected at 0.45 + 0.0125 = 0.4625.
        const float radius = float(r) / 100.0f;
        EXPECT_NEAR(ring->bounds().extents.x, radius + 0.0125f, 0.002f) << r;
        EXPECT_LT(ring->bounds().size().y, 1e-5f) << r;
        // Fatal inside the loop, so a ring wound the wrong way gives one message and not one per
        // triangle.
        for (std::size_t t = 0; t < std::size_t(ring->triangleCount()); ++t)
            ASSERT_GT(test::FaceNormal(*ring, t).y, 0.0f) << "ring " << r << " triangle " << t << " faces down";
    }
}

TEST(KitchenProps, TheKnifeCutsAlongMinusYWithItsTipTowardPlusZ) {
    const auto blade = LoadKitchenMesh("chef_knife.glb", "blade");
    const auto handle = LoadKitchenMesh("chef_knife.glb", "handle");
    ASSERT_TRUE(blade && handle);
    EXPECT_NEAR(blade->bounds().min().y, 0.0f, 1e-4f) << "the edge is the lowest point";
    EXPECT_LT(blade->bounds().size().x, 0.06f) << "the blade lies in the YZ plane";
    EXPECT_GT(blade->bounds().max().z, 0.4f) << "the tip is toward +Z";
    EXPECT_LT(handle->bounds().max().z, blade->bounds().min().z + 0.05f) << "the handle is toward -Z";
    EXPECT_GT(handle->bounds().center.y, 0.1f) << "the handle is up off the edge";
    // From the back end of the handle to the tip, measured across both meshes, which works because
    // they share one frame.
    const float length = blade->bounds().max().z - handle->bounds().min().z;
    EXPECT_NEAR(length, 1.6f, 0.08f);
    // The origin is on the edge: just above it, a ray across the blade meets it.
    EXPECT_TRUE(test::RayDistance(*blade, Vector3(1.0f, 0.01f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f)));
}

} // namespace
} // namespace bake
