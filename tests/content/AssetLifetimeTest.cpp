// The asset cache's lifetime and the loader thread as scenes see them: a scene load frees the
// assets no object uses and keeps those still used; a freed asset loads again; a material-like
// asset lets what it held go in the same release; the meshes of one file are named by
// fragment; a preloaded scene loads from what was prepared (its document and mesh files),
// even with the files gone, and a broken preloaded file is reported as without preloading.
#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/content/MeshIO.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The component the test scenes use to keep a mesh in use: its shared_ptr is the reference that
// decides whether a scene load may free the asset.
class MeshHolder : public Component {
    PP_COMPONENT(MeshHolder, Component)
    std::shared_ptr<Mesh> mesh;
    static void Reflect(TypeBuilder<MeshHolder>& t) { t.Field<&MeshHolder::mesh>("mesh"); }
};
PP_DEFINE_TYPE(MeshHolder)

// An asset that holds another, as a material holds its textures.
struct Wrapper {
    // A strong reference, so the mesh counts as used for as long as the wrapper lives, even when
    // no object holds it.
    std::shared_ptr<Mesh> inner;
};

// The size ends up in the x of vertex 1, so a test can tell by content which mesh it got back: 1
// for quad, 2 for left, 3 for right.
Mesh Triangle(const std::string& name, float size) {
    Mesh m(name);
    m.SetVertices({{0, 0, 0}, {size, 0, 0}, {0, size, 0}});
    m.SetTriangles({0, 1, 2});
    return m;
}

class AssetLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeshHolder::StaticType();
        // The process id and the test name keep tests that run side by side out of each other's
        // folder.
        root = fs::temp_directory_path() / ("pp-assets-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped early may have left a folder of the same name; its files must not
        // mix with the new ones.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "meshes");
        fs::create_directories(root / "wrappers");
        Application::SetContentPath(root);
        // The cache and the layers are static and outlive a fixture, so what an earlier test left
        // is dropped before new content is set up.
        Assets::Reset();
        LayerMask::Reset();
        Write("layers.json", R"({"layers": ["Default"]})");
        Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
        // Scene a uses pair.glb#left and quad.glb, scene b quad.glb alone. Going from a to b must
        // therefore free one mesh and keep the other; no scene uses pair.glb#right.
        Write("scenes/a.json", R"({"objects": [
            {"id": "x", "components": [{"type": "MeshHolder", "fields": {"mesh": "meshes/pair.glb#left"}}]},
            {"id": "y", "components": [{"type": "MeshHolder", "fields": {"mesh": "meshes/quad.glb"}}]}]})");
        Write("scenes/b.json", R"({"objects": [
            {"id": "z", "components": [{"type": "MeshHolder", "fields": {"mesh": "meshes/quad.glb"}}]}]})");
        const Mesh quad = Triangle("quad", 1), left = Triangle("left", 2), right = Triangle("right", 3);
        std::string error;
        ASSERT_TRUE(SaveMesh(quad, root / "meshes/quad.glb", error)) << error;
        // The order matters: left is stored first, and a path without a fragment is expected to
        // give it.
        ASSERT_TRUE(SaveMeshes({&left, &right}, root / "meshes/pair.glb", error)) << error;
        // Comes after the files are written, as it reads them. From here scene index 0 is a.json
        // and 1 is b.json.
        ASSERT_TRUE(BuildSettings::Apply(world, error)) << error;
    }
    // The world is a member and is destroyed after this runs, so its objects may still hold meshes
    // while the cache is reset.
    void TearDown() override {
        Assets::Reset();
        LayerMask::Reset();
        Application::Reset();
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on the disk before
    // the next call reads it. The folder must exist already.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // Looks through root objects by name; the test scenes give no names, and an object without one
    // is called by its id. Gives null when nothing matches.
    std::shared_ptr<Mesh> MeshOf(const std::string& id) {
        for (GameObject* o : world.RootObjects())
            if (o->name == id) return o->GetComponent<MeshHolder>()->mesh;
        return nullptr;
    }
    // A failed ASSERT leaves this helper, not the calling test, which goes on to its next line.
    void LoadScene(int index) {
        std::string error;
        ASSERT_TRUE(world.LoadSceneNow(index, error)) << error;
    }
    // Tests change or delete files after preloading, so the loader thread must have finished
    // reading them first.
    static void WaitForPreloads() {
        while (Assets::PreloadsPending() > 0) std::this_thread::yield();
    }

    World world;
    fs::path root;
};

TEST_F(AssetLifetimeTest, ASceneLoadFreesWhatNoObjectUsesAndKeepsTheRest) {
    LoadScene(0);
    // Weak pointers, so the test itself does not keep the meshes in use; the shared pointers
    // MeshOf returns are gone by the end of this statement.
    const std::weak_ptr<Mesh> left = MeshOf("x"), quad = MeshOf("y");
    // Without these two checks a mesh that was never loaded would pass as freed further down.
    ASSERT_FALSE(left.expired());
    ASSERT_FALSE(quad.expired());

    LoadScene(1);
    EXPECT_TRUE(left.expired()) << "only the first scene used it";
    EXPECT_FALSE(Assets::IsCached(typeid(Mesh), "meshes/pair.glb#left"));
    // Compares addresses, not contents: a second load of the file would give an equal mesh at
    // another address.
    EXPECT_EQ(MeshOf("z"), quad.lock()) << "still used: kept, not loaded again";
    EXPECT_TRUE(Assets::IsCached(typeid(Mesh), "meshes/quad.glb"));

    LoadScene(0);
    ASSERT_TRUE(MeshOf("x")) << "a freed asset loads again";
    EXPECT_EQ(MeshOf("x")->name, "left");
    EXPECT_EQ(MeshOf("x")->vertices()[1].x, 2.0f);
    EXPECT_TRUE(Assets::IsCached(typeid(Mesh), "meshes/pair.glb#left"));
}

TEST_F(AssetLifetimeTest, ReleasingLetsGoWhatAFreedAssetHeldAndKeepsWhatACallerHolds) {
    // The wrapper file holds the path of a mesh on its first line. The loader calls Assets::Load
    // itself, so loading one wrapper puts two entries in the cache.
    Assets::RegisterLoader(typeid(Wrapper), [](const fs::path& file, const std::string&, std::string& error) {
        std::ifstream in(file);
        std::string inner;
        std::getline(in, inner);
        auto wrapper = std::make_shared<Wrapper>();
        wrapper->inner = Assets::Load<Mesh>(inner, error);
        return wrapper->inner ? std::shared_ptr<void>(wrapper) : nullptr;
    });
    Write("wrappers/w.txt", "meshes/pair.glb#right");
    std::string error;
    // The result is not kept, so the cache is the last holder of the wrapper.
    ASSERT_TRUE(Assets::Load<Wrapper>("wrappers/w.txt", error)) << error;
    const auto held = Assets::Load<Mesh>("meshes/quad.glb", error);
    // The wrapper, the right mesh it holds, and quad.
    ASSERT_EQ(Assets::CachedCount(), 3u);

    // The right mesh becomes unused only when the wrapper is gone, so a single look at the use
    // counts would free one asset and leave the other behind.
    EXPECT_EQ(Assets::ReleaseUnused(), 2u) << "the wrapper, then the mesh only it held";
    EXPECT_EQ(Assets::CachedCount(), 1u);
    EXPECT_TRUE(Assets::IsCached(typeid(Mesh), "meshes/quad.glb"));
    // The same pointer as before shows that quad stayed in the cache and was not read again.
    EXPECT_EQ(Assets::Load<Mesh>("meshes/quad.glb", error), held);
    const auto again = Assets::Load<Wrapper>("wrappers/w.txt", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->inner->name, "right");
}

TEST_F(AssetLifetimeTest, AMeshFileIsNamedByFragment) {
    struct Case {
        std::string path;
        std::string mesh; // "" for an error
        std::string error;
    };
    // Without a fragment the first mesh of the file is given. For a missing file the message
    // quotes the whole path, fragment included.
    const Case cases[] = {
        {"meshes/pair.glb#left", "left", ""},
        {"meshes/pair.glb#right", "right", ""},
        {"meshes/pair.glb", "left", ""},
        {"meshes/pair.glb#missing", "", "has no mesh named 'missing'"},
        {"meshes/none.glb#left", "", "missing asset \"meshes/none.glb#left\""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto mesh = Assets::Load<Mesh>(c.path, error);
        if (c.mesh.empty()) {
            EXPECT_FALSE(mesh) << c.path;
            EXPECT_THAT(error, HasSubstr(c.error)) << c.path;
        } else {
            ASSERT_TRUE(mesh) << c.path << ": " << error;
            EXPECT_EQ(mesh->name, c.mesh) << c.path;
        }
    }
    std::string error;
    // Two names in one file are two assets; a cache keyed by the file alone would give the same
    // mesh twice.
    EXPECT_NE(Assets::Load<Mesh>("meshes/pair.glb#left", error), Assets::Load<Mesh>("meshes/pair.glb#right", error));
}

TEST_F(AssetLifetimeTest, APreloadedSceneLoadsFromWhatWasPrepared) {
    Assets::PreloadScene("scenes/a.json");
    WaitForPreloads();
    // Gone or spoilt on the disk: what the load uses was read ahead.
    fs::remove(root / "scenes/a.json");
    // Any read of pair.glb during the load would now fail. The file still exists, so a mere check
    // for its presence passes.
    std::ofstream(root / "meshes/pair.glb", std::ios::trunc) << "spoilt";
    LoadScene(0);
    ASSERT_TRUE(MeshOf("x"));
    EXPECT_EQ(MeshOf("x")->name, "left");
    EXPECT_EQ(MeshOf("y")->name, "quad");
}

TEST_F(AssetLifetimeTest, PreloadingAnotherSceneDropsTheFirstOnesPreparations) {
    Assets::PreloadScene("scenes/a.json");
    // Waits until the first scene is fully prepared, so that there is something for the second
    // preload to drop.
    WaitForPreloads();
    Assets::PreloadScene("scenes/b.json");
    WaitForPreloads();
    // a.json itself stays good, so the load gets as far as the mesh field and has to read the
    // spoilt file there.
    std::ofstream(root / "meshes/pair.glb", std::ios::trunc) << "spoilt";
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow(0, error));
    EXPECT_THAT(error, HasSubstr("asset \"meshes/pair.glb#left\" failed to load"));
}

TEST_F(AssetLifetimeTest, ABrokenPreloadedSceneIsReportedAsWithoutPreloading) {
    // The scene is cut off in the middle of its list. The preload itself reports nothing to the
    // test; the error comes out of the load that uses the result.
    Write("scenes/a.json", R"({"objects": [)");
    Assets::PreloadScene("scenes/a.json");
    WaitForPreloads();
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow(0, error));
    EXPECT_THAT(error, HasSubstr("scenes/a.json: not valid JSON"));
}

} // namespace
