/*
 * Checks the blending of two small point meshes into a third. The fixture hands both sources to
 * the morph on an object with a MeshFilter; a test sets the progress or swaps a source, calls
 * MorfNow itself without stepping a frame, and reads the result from the filter's shared mesh. The
 * sources must have equal vertex counts, or the filter keeps the mesh it had.
 */
#include "PeelingTestSupport.h"

#include "peeling/InstantMeshMorf.h"

#include "engine/render/MeshFilter.h"

namespace peelertest {
namespace {

using engine::Vector3;

class InstantMeshMorfTest : public PeelingTest {
protected:
    void SetUp() override {
        engine::GameObject* object = world.CreateGameObject("Morph");
        holder = object->AddComponent<engine::MeshFilter>();
        morph = object->AddComponent<InstantMeshMorf>();
        // This mesh keeps the normals MakePointMesh gives it, which the test expects to be (0, 0,
        // -1).
        morph->mesh0 = MakePointMesh({{0, 0, 0}, {1, 0, 0}});
        morph->mesh1 = MakePointMesh({{0, 2, 0}, {1, 0, 4}});
        morph->mesh1->SetNormals({{0, 0, 1}, {1, 0, 0}});
    }

    engine::MeshFilter* holder = nullptr;
    InstantMeshMorf* morph = nullptr;
};

TEST_F(InstantMeshMorfTest, BlendsPositionsAndNormalsByTheClampedProgress) {
    struct Case {
        float progress;
        float c;
    };
    for (const Case k : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(k.progress);
        morph->progress = k.progress;
        morph->MorfNow();
        const engine::Mesh& blended = *holder->sharedMesh();
        // Were the result written into mesh0 itself, each later case would start from an already
        // blended source.
        ASSERT_NE(&blended, morph->mesh0.get());
        EXPECT_EQ(blended.vertices()[0], Vector3(0.0f, 2.0f * k.c, 0.0f));
        EXPECT_EQ(blended.vertices()[1], Vector3(1.0f, 0.0f, 4.0f * k.c));
        // (0, 0, -1) towards (0, 0, 1): the blend passes through zero length, unnormalised.
        EXPECT_EQ(blended.normals()[0], Vector3(0.0f, 0.0f, -1.0f + 2.0f * k.c));
        // The box is the blend's own: the renderer culls by it.
        EXPECT_EQ(blended.bounds().center, engine::Mesh::BoundsOf(blended.vertices()).center);
        EXPECT_EQ(blended.bounds().extents, engine::Mesh::BoundsOf(blended.vertices()).extents);
    }
    EXPECT_EQ(morph->mesh0->vertices()[0], Vector3(0.0f)); // the sources stay as they were
}

TEST_F(InstantMeshMorfTest, DifferentVertexCountsChangeNothing) {
    auto previous = MakePointMesh({{5, 5, 5}});
    holder->SetSharedMesh(previous);
    // One vertex against the two of mesh0.
    morph->mesh1 = MakePointMesh({{0, 0, 0}});
    morph->MorfNow();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "mesh vertex count dont match"));
    EXPECT_EQ(holder->sharedMesh(), previous);
}

} // namespace
} // namespace peelertest
