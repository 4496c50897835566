// The committed prop meshes: faces wound to agree with their normals, no degenerate faces,
// closed where they are solids; the knife rests on a fruit at its cutting point without
// entering it, about a fruit's diameter long; the bin is a wide, shallow bowl.
#include "tests/tools/MeshChecks.h"

#include "engine/content/MeshIO.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>

namespace bake {
namespace {

using engine::Mesh;
using engine::Vector3;

std::shared_ptr<Mesh> Load(const std::string& path) {
    const auto hash = path.find('#');
    std::string error;
    auto mesh = engine::LoadMesh(std::filesystem::path(PP_REPOSITORY_CONTENT_DIR) / path.substr(0, hash), error,
                                 hash == std::string::npos ? "" : path.substr(hash + 1));
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

std::string TestName(const ::testing::TestParamInfo<const char*>& param) {
    std::string name = param.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class PropMeshTest : public ::testing::TestWithParam<const char*> {};
class SolidPropTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PropMeshTest, FacesAgreeWithTheirNormals) {
    const auto mesh = Load(GetParam());
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0);
    const auto& tris = mesh->GetTriangles(0);
    for (std::size_t t = 0; t < std::size_t(mesh->triangleCount()); ++t) {
        const Vector3 face = test::FaceNormal(*mesh, t);
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t;
        const Vector3 smooth = mesh->normals()[tris[t * 3]] + mesh->normals()[tris[t * 3 + 1]] + mesh->normals()[tris[t * 3 + 2]];
        ASSERT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << t << " is wound against its normals";
    }
}

TEST_P(SolidPropTest, IsClosedAndFacesOut) {
    const auto mesh = Load(GetParam());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(test::OpenOrOverusedEdges(*mesh), 0u);
    // Front faces pointing out enclose a positive volume; inside out, a negative one.
    float volume = 0.0f;
    for (std::size_t t = 0; t < std::size_t(mesh->triangleCount()); ++t) {
        const auto tri = test::Triangle(*mesh, t);
        volume += glm::dot(tri[0], glm::cross(tri[1] - tri[0], tri[2] - tri[0])) / 6.0f;
    }
    EXPECT_GT(volume, 0.0f);
}

struct FlatProp {
    const char* path;
    Vector3 facing;
};

void PrintTo(const FlatProp& p, std::ostream* os) { *os << p.path; }

class FlatPropTest : public ::testing::TestWithParam<FlatProp> {};

TEST_P(FlatPropTest, FacesTheWayItIsMeantTo) {
    const auto mesh = Load(GetParam().path);
    ASSERT_TRUE(mesh);
    for (const Vector3& n : mesh->normals()) ASSERT_GT(glm::dot(n, GetParam().facing), 0.7f);
}

// The countertop and the "flat" quad face up; the backdrop, the markers and the "facing" quad
// face a camera that looks along +Z.
INSTANTIATE_TEST_SUITE_P(Props, FlatPropTest,
                         ::testing::Values(FlatProp{"meshes/kitchen.glb#countertop", {0, 1, 0}},
                                           FlatProp{"meshes/quads.glb#flat", {0, 1, 0}},
                                           FlatProp{"meshes/kitchen.glb#backdrop", {0, 0, -1}},
                                           FlatProp{"meshes/quads.glb#facing", {0, 0, -1}},
                                           FlatProp{"meshes/marker.glb#star", {0, 0, -1}},
                                           FlatProp{"meshes/marker.glb#plus_one", {0, 0, -1}}),
                         [](const auto& param) { return TestName({param.param.path, param.index}); });

constexpr const char* SOLIDS[] = {"meshes/knife.glb#blade", "meshes/knife.glb#handle", "meshes/knife.glb#rivets",
                                  "meshes/bin.glb#bowl"};
constexpr const char* SURFACES[] = {"meshes/bin.glb#collider",     "meshes/apple.glb#stem",  "meshes/kitchen.glb#countertop",
                                    "meshes/kitchen.glb#backdrop", "meshes/quads.glb#flat",  "meshes/quads.glb#facing",
                                    "meshes/marker.glb#star",      "meshes/marker.glb#plus_one"};

INSTANTIATE_TEST_SUITE_P(Solids, PropMeshTest, ::testing::ValuesIn(SOLIDS), TestName);
INSTANTIATE_TEST_SUITE_P(Surfaces, PropMeshTest, ::testing::ValuesIn(SURFACES), TestName);
INSTANTIATE_TEST_SUITE_P(Solids, SolidPropTest, ::testing::ValuesIn(SOLIDS), TestName);

TEST(Knife, RestsOnAFruitAtItsCuttingPointWithoutEnteringIt) {
    // The knife's frame: origin at the cut, +Z out of the fruit. A fruit of the baked size
    // touching the origin from below must not contain any part of the knife.
    const Vector3 fruitCentre(0.0f, 0.0f, -0.5f);
    float nearestBladeVertex = 1e9f;
    for (const char* part : {"meshes/knife.glb#blade", "meshes/knife.glb#handle", "meshes/knife.glb#rivets"}) {
        const auto mesh = Load(part);
        ASSERT_TRUE(mesh);
        for (const Vector3& p : mesh->vertices()) {
            ASSERT_GE(glm::length(p - fruitCentre), 0.5f - 1e-4f) << part;
            if (std::string(part).ends_with("blade")) nearestBladeVertex = std::min(nearestBladeVertex, glm::length(p));
        }
    }
    EXPECT_LT(nearestBladeVertex, 0.011f) << "the origin is not on the blade's edge";
}

TEST(Knife, IsAboutAFruitsDiameterLong) {
    std::vector<Vector3> points;
    for (const char* part : {"meshes/knife.glb#blade", "meshes/knife.glb#handle"}) {
        const auto mesh = Load(part);
        ASSERT_TRUE(mesh);
        points.insert(points.end(), mesh->vertices().begin(), mesh->vertices().end());
    }
    float length = 0.0f;
    for (std::size_t i = 0; i < points.size(); i += 3)
        for (std::size_t j = i + 3; j < points.size(); j += 3) length = std::max(length, glm::length(points[i] - points[j]));
    EXPECT_GT(length, 0.9f);
    EXPECT_LT(length, 1.1f);
}

TEST(Bin, IsAShallowBowlWiderThanTheFruit) {
    const auto bowl = Load("meshes/bin.glb#bowl");
    ASSERT_TRUE(bowl);
    const Vector3 size = bowl->bounds().size();
    EXPECT_GT(size.x, 1.2f);
    EXPECT_NEAR(size.x, size.z, 1e-3f);
    EXPECT_LT(size.y, 0.3f);
    EXPECT_NEAR(bowl->bounds().min().y, 0.0f, 1e-5f) << "the foot stands on y = 0";
}

} // namespace
} // namespace bake
