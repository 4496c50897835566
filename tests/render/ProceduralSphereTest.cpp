// The test sphere: outward, clockwise-wound faces (the engine's front faces) and the vertex
// alpha gradient the skin shaders read.
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ProceduralSphere.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ProceduralSphereTest, FacesPointOutwardAndWindClockwiseSeenFromOutside) {
    const auto mesh = MakeSphereMesh({});
    EXPECT_EQ(mesh->Validate(), "");
    const auto& v = mesh->vertices();
    const auto& tris = mesh->GetTriangles(0);
    // Without this check a mesh with no triangles would pass, since the loop would never run.
    ASSERT_GT(tris.size(), 0u);
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        // Seen from outside, clockwise means cross(b - a, c - a) points at the viewer.
        const Vector3 face = glm::cross(b - a, c - a);
        // The sphere is centred on the origin, so a triangle's centroid doubles as its outward
        // direction. A positive dot product means the face looks outward; a triangle without area
        // gives 0 and fails too.
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
    }
}

TEST(ProceduralSphereTest, AlphaRunsFromBottomToTopThroughTheBlendBand) {
    SphereShape shape;
    shape.radius = 2.0f;
    shape.blendStart = -0.5f;
    shape.blendEnd = 0.5f;
    const auto mesh = MakeSphereMesh(shape);
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        // Heights are taken as fractions of the radius, from -1 to 1, as the blend limits are:
        // with radius 2, a blendEnd of 0.5 lies at y = 1.
        const float h = mesh->vertices()[std::size_t(i)].y / shape.radius;
        const float a = mesh->colors()[std::size_t(i)].a;
        if (h <= -0.5f) {
            EXPECT_FLOAT_EQ(a, 0.0f);
        } else if (h >= 0.5f) {
            EXPECT_FLOAT_EQ(a, 1.0f);
        } else if (std::abs(h) < 1e-4f) {
            // Inside the band only the middle is pinned down, at half alpha; the shape of the
            // curve between is left open.
            EXPECT_NEAR(a, 0.5f, 1e-4f);
        }
    }
    EXPECT_NEAR(mesh->bounds().extents.y, 2.0f, 1e-5f);
}

TEST(ProceduralSphereTest, FillsTheObjectsMeshFilterWhenItWakes) {
    World world;
    // The object starts dormant so that the radius can be set before the component wakes and
    // builds its mesh.
    GameObject* go = world.CreateDormant("ball", world.activeScene().handle);
    go->AddComponent<ProceduralSphere>()->shape.radius = 0.25f;
    world.Activate(go);
    const MeshFilter* filter = go->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    EXPECT_NEAR(filter->sharedMesh()->bounds().extents.x, 0.25f, 1e-5f);
}

} // namespace
