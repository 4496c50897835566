// The produce topology and the painting's texel layout: the mesh is closed, faces out, and
// each vertex sits at the direction its texture coordinates name, so textures painted by
// direction land where the mesh puts them; textures are painted bottom row first.
#include "tools/bake/Paint.h"
#include "tools/bake/RingSphere.h"

#include "tests/tools/MeshChecks.h"

#include "engine/render/Texture2D.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <numbers>

namespace bake {
namespace {

using engine::Vector2;
using engine::Vector3;

float Egg(const Vector3& d) { return 0.4f + 0.1f * d.y + 0.02f * d.x; }

TEST(RingSphere, IsClosedFacesOutwardAndMatchesItsTextureCoordinates) {
    for (const int rings : {3, 8, 41}) {
        SCOPED_TRACE(rings);
        const engine::Mesh mesh = MakeRingSphere("egg", Egg, {rings, true, true});
        EXPECT_TRUE(mesh.Validate().empty()) << mesh.Validate();
        EXPECT_EQ(test::OpenOrOverusedEdges(mesh), 0u);
        for (std::size_t t = 0; t < std::size_t(mesh.triangleCount()); ++t) {
            const auto tri = test::Triangle(mesh, t);
            ASSERT_GT(glm::dot(test::FaceNormal(mesh, t), tri[0] + tri[1] + tri[2]), 0.0f) << "triangle " << t;
        }
        for (int v = 0; v < mesh.vertexCount(); ++v) {
            const Vector3 direction = SphereDirection(mesh.uv()[v]);
            ASSERT_LT(glm::length(mesh.vertices()[v] - direction * Egg(direction)), 1e-5f) << "vertex " << v;
        }
    }
}

TEST(RingSphere, SpreadsVerticesEvenlyRatherThanCrowdingThePoles) {
    const int rings = 128;
    const engine::Mesh mesh = MakeRingSphere("ball", [](const Vector3&) { return 0.5f; }, {rings, true, true});
    EXPECT_GT(mesh.vertexCount(), 20000);
    // A UV sphere puts 1/18 of its vertices within 10 degrees of each pole; that cap holds
    // 0.76 % of the area.
    int nearPoles = 0;
    for (const Vector3& p : mesh.vertices()) nearPoles += std::abs(p.y) > 0.5f * std::cos(10.0f * std::numbers::pi_v<float> / 180.0f);
    EXPECT_LT(float(nearPoles) / float(mesh.vertexCount()), 2.0f * 0.0076f * 1.3f);
    EXPECT_EQ(RingSegments(rings, rings / 2), 2 * rings);
}

TEST(RingSphere, AnglesInvertTheDirection) {
    for (const Vector2 uv : {Vector2(0.1f, 0.3f), Vector2(0.75f, 0.9f), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.2f)}) {
        const Vector3 d = SphereDirection(uv);
        EXPECT_NEAR(Longitude(d) / (2.0f * std::numbers::pi_v<float>), uv.x, 1e-5f);
        EXPECT_NEAR(1.0f - PolarAngle(d) / std::numbers::pi_v<float>, uv.y, 1e-5f);
    }
    EXPECT_EQ(SphereDirection({0.3f, 1.0f}), Vector3(0, 1, 0));
}

TEST(PaintTexture, PaintsTexelCentresWithRowZeroAtTheBottom) {
    const auto texture = PaintTexture(4, 2, [](const Vector2& uv) { return engine::Color(uv.x, uv.y, 0.0f, 1.0f); });
    ASSERT_EQ(texture->width(), 4);
    ASSERT_EQ(texture->height(), 2);
    EXPECT_NEAR(texture->GetPixel(0, 0).r, 0.125f, 0.5f / 255.0f);
    EXPECT_NEAR(texture->GetPixel(0, 0).g, 0.25f, 0.5f / 255.0f);
    EXPECT_NEAR(texture->GetPixel(3, 1).r, 0.875f, 0.5f / 255.0f);
    EXPECT_NEAR(texture->GetPixel(3, 1).g, 0.75f, 0.5f / 255.0f);
}

TEST(Hex, ReadsTheArtDirectionsCodes) {
    EXPECT_EQ(Hex("#FF0080"), engine::Color(1.0f, 0.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_EQ(Hex("#00000066"), engine::Color(0.0f, 0.0f, 0.0f, 102.0f / 255.0f));
    EXPECT_EQ(Hex("#7fb8a4"), Hex("#7FB8A4"));
}

} // namespace
} // namespace bake
