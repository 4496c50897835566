// The committed produce meshes, as the game loads them: enough skin vertices for the knife's
// grid, skins that face outward with white opaque vertex colours and texture coordinates in
// range, flesh everywhere under the skin, and a much lighter collider lying on the skin.
#include "tests/tools/MeshChecks.h"

#include "engine/content/MeshIO.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>

namespace bake {
namespace {

using engine::Mesh;
using engine::Vector3;

struct Produce {
    const char* name;
    Vector3 minSize; // bounding box size, a loose window round the documented one
    Vector3 maxSize;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const Produce& p, std::ostream* os) { *os << p.name; }

class ProduceTest : public ::testing::TestWithParam<Produce> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use skin, flesh
    // and collider without checking them for null.
    void SetUp() override {
        std::string error;
        meshes = engine::LoadMeshes(std::filesystem::path(PP_REPOSITORY_CONTENT_DIR) / "meshes" / (std::string(GetParam().name) + ".glb"), error);
        ASSERT_FALSE(meshes.empty()) << error;
        for (const auto& m : meshes) {
            if (m->name == "skin") skin = m.get();
            if (m->name == "flesh") flesh = m.get();
            if (m->name == "collider") collider = m.get();
        }
        ASSERT_TRUE(skin && flesh && collider) << "expected meshes skin, flesh and collider";
    }

    // Owns the meshes; the three pointers below only borrow from it and must not outlive it.
    std::vector<std::shared_ptr<Mesh>> meshes;
    const Mesh* skin = nullptr;
    const Mesh* flesh = nullptr;
    const Mesh* collider = nullptr;
};

TEST_P(ProduceTest, SkinHasEnoughVerticesAndTheSkinFirstAsTheLargest) {
    EXPECT_GE(skin->vertexCount(), 20000);
    // The position in the file matters too, not just the name: the skin must be the first mesh
    // loaded.
    EXPECT_EQ(meshes[0].get(), skin);
    for (const auto& m : meshes)
        if (m.get() != skin) {
            EXPECT_LT(m->vertexCount(), skin->vertexCount()) << m->name;
        }
}

TEST_P(ProduceTest, SizeIsAboutOneUnitAroundTheOrigin) {
    // Extents are half sizes, hence the doubling. An apple's height, for example, must come out
    // between 0.8 and 0.95.
    const Vector3 size = skin->bounds().extents * 2.0f;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(size[axis], GetParam().minSize[axis]) << "axis " << axis;
        EXPECT_LE(size[axis], GetParam().maxSize[axis]) << "axis " << axis;
        EXPECT_LT(std::abs(skin->bounds().center[axis]), 0.05f) << "axis " << axis;
    }
}

TEST_P(ProduceTest, SkinAndFleshFaceOutward) {
    for (const Mesh* mesh : {skin, flesh, collider}) {
        SCOPED_TRACE(mesh->name);
        // The loop below indexes normals by vertex number, so a mesh with too few of them has to
        // stop the test here.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        for (int v = 0; v < mesh->vertexCount(); ++v) {
            ASSERT_NEAR(glm::length(mesh->normals()[v]), 1.0f, 1e-4f) << "vertex " << v;
            // The origin lies inside the fruit, so a vertex's own position serves as its outward
            // direction. A normal at a right angle to it already fails.
            ASSERT_GT(glm::dot(mesh->normals()[v], mesh->vertices()[v]), 0.0f) << "vertex " << v;
        }
        for (std::size_t t = 0; t < std::size_t(mesh->triangleCount()); ++t) {
            const auto tri = test::Triangle(*mesh, t);
            // The corner sum is three times the triangle's centre; only the sign counts, so it is
            // not divided. A triangle without area gives 0 and fails as well.
            ASSERT_GT(glm::dot(test::FaceNormal(*mesh, t), tri[0] + tri[1] + tri[2]), 0.0f) << "triangle " << t;
        }
    }
}

TEST_P(ProduceTest, SurfacesAreClosed) {
    for (const Mesh* mesh : {skin, flesh, collider}) EXPECT_EQ(test::OpenOrOverusedEdges(*mesh), 0u) << mesh->name;
}

TEST_P(ProduceTest, SkinAndFleshCarryTextureCoordinatesInRangeAndOpaqueWhite) {
    for (const Mesh* mesh : {skin, flesh}) {
        SCOPED_TRACE(mesh->name);
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->colors().size(), mesh->vertices().size());
        for (int v = 0; v < mesh->vertexCount(); ++v) {
            const engine::Vector2 uv = mesh->uv()[v];
            ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << "vertex " << v;
            ASSERT_EQ(mesh->colors()[v], engine::Color::White()) << "vertex " << v;
        }
    }
}

TEST_P(ProduceTest, FleshLiesUnderTheSkinEverywhere) {
    // Each ray is tested against every skin triangle, so a sample of one vertex in 41 keeps the
    // running time down.
    for (int v = 0; v < flesh->vertexCount(); v += 41) {
        const Vector3 p = flesh->vertices()[v];
        // The direction has unit length, which makes the hit distance comparable with the vertex's
        // own distance from the origin.
        const auto hit = test::RayDistance(*skin, Vector3(0.0f), glm::normalize(p));
        ASSERT_TRUE(hit) << "no skin above flesh vertex " << v;
        // The difference is signed: flesh at 0.45 needs skin beyond 0.452, and flesh poking
        // through the skin gives a negative value.
        EXPECT_GT(*hit - glm::length(p), 0.002f) << "flesh vertex " << v;
    }
}

TEST_P(ProduceTest, ColliderIsLighterAndLiesOnTheSkin) {
    EXPECT_LE(collider->triangleCount(), 2500);
    // Multiplying avoids the rounding of an integer division: a collider of 2000 triangles needs a
    // skin of more than 20000.
    EXPECT_LT(collider->triangleCount() * 10, skin->triangleCount());
    EXPECT_TRUE(collider->uv().empty());
    // The knife's hit point must be where the skin is: within the rind's relief.
    for (int v = 0; v < collider->vertexCount(); v += 11) {
        const Vector3 p = collider->vertices()[v];
        const auto hit = test::RayDistance(*skin, Vector3(0.0f), glm::normalize(p));
        ASSERT_TRUE(hit);
        // Unlike the flesh, the collider may lie on either side of the skin, as long as the gap
        // stays within the tolerance.
        EXPECT_NEAR(*hit, glm::length(p), 0.006f) << "collider vertex " << v;
    }
}

// The last argument names each case after its fruit, as in
// Fruit/ProduceTest.SurfacesAreClosed/apple. GoogleTest needs these names unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fruit, ProduceTest,
                         ::testing::Values(Produce{"apple", {0.95f, 0.8f, 0.95f}, {1.1f, 0.95f, 1.1f}},
                                           Produce{"orange", {0.97f, 0.88f, 0.97f}, {1.03f, 0.95f, 1.03f}},
                                           Produce{"kiwi", {0.78f, 0.97f, 0.75f}, {0.83f, 1.03f, 0.8f}}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace bake
