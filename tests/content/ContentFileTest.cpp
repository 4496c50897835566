// Scene and template files: what loads, and how bad content is reported (file, object, field)
// without leaving anything behind.
#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFile.h"
#include "engine/content/MeshIO.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Has a field of each kind the tests decode: a number, a whole number, a reference to a component,
// a reference to an object, a shared asset and a list of vectors.
class Peeler : public Component {
    PP_COMPONENT(Peeler, Component)
    float brushRadius = 0.1f;
    // Being an int, it refuses 1.5, where brushRadius takes any number.
    int targetCount = 0;
    // Written in a file as an object's id, "knife", or as a path into a template copy, "m/tip";
    // the loader then finds the Transform of that object.
    Ref<Transform> knife;
    // Given in the test as {"asset": path}, it refers to the root of a template rather than to an
    // object of the same file.
    Ref<GameObject> markerTemplate;
    std::shared_ptr<Mesh> skin;
    std::vector<Vector3> points;
    // These strings are the keys a content file uses and the names error messages quote, so
    // renaming one changes the expected messages below.
    static void Reflect(TypeBuilder<Peeler>& t) {
        t.Field<&Peeler::brushRadius>("brushRadius")
            .Field<&Peeler::targetCount>("targetCount")
            .Field<&Peeler::knife>("knife")
            .Field<&Peeler::markerTemplate>("markerTemplate")
            .Field<&Peeler::skin>("skin")
            .Field<&Peeler::points>("points");
    }
};
PP_DEFINE_TYPE(Peeler)

class Blade : public Component {
    // Refers back to Peeler, so two objects can point at each other whichever comes first in the
    // file.
    PP_COMPONENT(Blade, Component)
    float sharpness = 1.0f;
    Ref<Peeler> peeler;
    static void Reflect(TypeBuilder<Blade>& t) {
        t.Field<&Blade::sharpness>("sharpness").Field<&Blade::peeler>("peeler");
    }
};
PP_DEFINE_TYPE(Blade)

class ContentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both types are asked for here, before any content names them in its "type" entries.
        Peeler::StaticType();
        Blade::StaticType();
        // A folder of its own for each process and test, so parallel runs do not overwrite each
        // other's content.
        root = fs::temp_directory_path() / ("pp-content-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        fs::create_directories(root / "meshes");
        fs::create_directories(root / "scenes");
        Application::SetContentPath(root);
        // The asset cache and the layer table are static, so leftovers of an earlier test would
        // otherwise show up in this one.
        Assets::Reset();
        LayerMask::Reset();
        // A layer's number is its place in the list: Default is 0, UI is 5 and EditableMesh is 8.
        // The empty strings hold the places of unnamed layers.
        Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "EditableMesh"]})");
        Write("build.json", R"({"scenes": ["scenes/boot.json"]})");
        Write("scenes/boot.json", R"({"objects": [{"id": "a"}]})");
        // The sharpness of 2 differs from the default of 1, so a value read from the file can be
        // told from one never set. The tip sits one unit along z from its parent.
        Write("templates/marker.json", R"({"objects": [
            {"id": "marker", "components": [{"type": "Blade", "fields": {"sharpness": 2}}]},
            {"id": "tip", "parent": "marker", "position": [0, 0, 1]}]})");
        Mesh quad("quad");
        quad.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        quad.SetTriangles({0, 1, 2});
        std::string error;
        ASSERT_TRUE(SaveMesh(quad, root / "meshes/quad.glb", error)) << error;
        std::string layersError;
        // Loads the layers alone. A test that needs the build list has to call
        // BuildSettings::Apply itself.
        ASSERT_TRUE(BuildSettings::LoadLayers(layersError)) << layersError;
    }
    void TearDown() override {
        Assets::Reset();
        LayerMask::Reset();
        Application::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // Parses the text and puts the objects into the active scene. The path "scenes/test.json" is a
    // label for error messages; no such file is written. The text must be valid JSON, since
    // parsing happens before LoadObjects can report anything; broken JSON is tested through files
    // instead.
    bool Load(const std::string& text, std::vector<GameObject*>& roots, std::string& error) {
        return ContentFile::LoadObjects(world, Json::parse(text), "scenes/test.json", world.activeScene().handle,
                                        roots, error);
    }

    World world;
    fs::path root;
};

TEST_F(ContentFileTest, LoadsObjectsHierarchyComponentsAndReferences) {
    std::vector<GameObject*> roots;
    std::string error;
    // The fruit comes before its parent "stand" and before the "knife" it refers to, so ids can be
    // resolved only once every object of the file exists.
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "fruit", "name": "Apple", "parent": "stand", "layer": "EditableMesh", "rotation": [0, 90, 0],
         "components": [{"type": "Peeler", "fields": {"brushRadius": 0.25, "targetCount": 1200,
                         "knife": "knife", "markerTemplate": {"asset": "templates/marker.json"},
                         "skin": "meshes/quad.glb", "points": [[1, 2, 3], [4, 5, 6]]}}]},
        {"id": "stand", "position": [0, 1, 0], "scale": [2, 2, 2]},
        {"id": "knife", "active": false, "components": [{"type": "Blade", "enabled": false,
                                                         "fields": {"peeler": "fruit"}}]}]})",
                     roots, error))
        << error;
    // Two of the three objects are roots, in file order: the fruit went under the stand, which
    // leaves stand and knife.
    ASSERT_EQ(roots.size(), 2u);
    // This object gives no name, so it takes its id.
    EXPECT_EQ(roots[0]->name, "stand");
    GameObject* fruit = roots[0]->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(fruit->name, "Apple");
    EXPECT_EQ(fruit->layer(), 8);
    const Peeler* p = fruit->GetComponent<Peeler>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->brushRadius, 0.25f);
    EXPECT_EQ(p->targetCount, 1200);
    // The file holds just the id "knife"; the type of the field decides that the object's
    // Transform is stored.
    EXPECT_EQ(p->knife.get(), roots[1]->transform());
    ASSERT_TRUE(p->markerTemplate);
    EXPECT_TRUE(p->markerTemplate->dormant());
    // 2 is the value in the template file; the default would be 1.
    EXPECT_EQ(p->markerTemplate->GetComponent<Blade>()->sharpness, 2.0f);
    ASSERT_TRUE(p->skin);
    EXPECT_EQ(p->skin->vertexCount(), 3);
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1], Vector3(4, 5, 6));
    const Blade* b = roots[1]->GetComponent<Blade>();
    EXPECT_FALSE(b->enabled());
    // The knife points back at the fruit while the fruit points at the knife, so references may
    // form a circle, unlike parents.
    EXPECT_EQ(b->peeler.get(), p);
    EXPECT_FALSE(roots[1]->activeSelf());
    // Turning 90 degrees about y takes the forward direction (0, 0, 1) to (1, 0, 0). The even
    // scale of the parent does not change it.
    EXPECT_NEAR(fruit->transform()->forward().x, 1.0f, 1e-5f);
    EXPECT_TRUE(fruit->dormant()) << "loaded objects wait for Activate";
}

TEST_F(ContentFileTest, TemplateCopiesTakeOverridesAndNameTheirInsides) {
    std::vector<GameObject*> roots;
    std::string error;
    // Overrides are keyed by component type, then by field. "m/tip" names the object "tip" inside
    // the copy whose id is "m".
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "m", "template": "templates/marker.json", "position": [5, 0, 0],
         "overrides": {"Blade": {"sharpness": 9}}},
        {"id": "holder", "components": [{"type": "Peeler", "fields": {"knife": "m/tip"}}]}]})",
                     roots, error))
        << error;
    ASSERT_EQ(roots.size(), 2u);
    // The root of the copy goes by the id given in the scene, not by "marker" from the template.
    EXPECT_EQ(roots[0]->name, "m");
    EXPECT_EQ(roots[0]->GetComponent<Blade>()->sharpness, 9.0f);
    // The copy stands at (5, 0, 0) and its tip is at (0, 0, 1) within it, which makes (5, 0, 1).
    EXPECT_EQ(roots[1]->GetComponent<Peeler>()->knife->position(), Vector3(5, 0, 1));
    // An override written through to the shared template would change every later copy, so the
    // original has to read 2 still.
    GameObject* original = Assets::LoadTemplate("templates/marker.json", error);
    EXPECT_EQ(original->GetComponent<Blade>()->sharpness, 2.0f) << "the template is not touched";
}

TEST_F(ContentFileTest, BadContentNamesTheFileObjectAndFieldAndLeavesNothing) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // Each message is matched as a part of the error. The first two spell out the whole form:
    // file, object, component, field. The later ones keep the piece that matters, such as the
    // index in "points[1]", which counts from 0 and so means the second point.
    const Case cases[] = {
        {"unknown component type", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})",
         R"(scenes/test.json: object "x", component Nope: unknown component type "Nope")"},
        {"wrong value type", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"brushRadius": "big"}}]}]})",
         R"(scenes/test.json: object "x", component Peeler, field "brushRadius": expected a number, got "big")"},
        {"whole number expected", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"targetCount": 1.5}}]}]})",
         R"(field "targetCount": expected a whole number, got 1.5)"},
        {"nested field", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"points": [[1, 2, 3], [1, 2]]}}]}]})",
         R"(field "points[1]": expected a list of 3 numbers)"},
        {"unknown field", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"radius": 1}}]}]})",
         R"(field "radius": Peeler has no field of this name)"},
        {"dangling reference", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"knife": "ghost"}}]}]})",
         R"(field "knife": dangling reference: no object with id "ghost" in this file)"},
        {"reference to the wrong kind", R"({"objects": [{"id": "x", "components": [{"type": "Blade", "fields": {"peeler": "x"}}]}]})",
         R"(field "peeler": object "x" has no Peeler)"},
        {"missing asset", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"skin": "meshes/none.glb"}}]}]})",
         R"(field "skin": missing asset "meshes/none.glb")"},
        {"asset outside the content folder", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"skin": "../etc/passwd"}}]}]})",
         R"(is not inside the content folder)"},
        {"missing template", R"({"objects": [{"id": "x", "template": "templates/none.json"}]})",
         R"(object "x", field "template": missing template "templates/none.json")"},
        {"dangling parent", R"({"objects": [{"id": "x", "parent": "y"}]})",
         R"(object "x", field "parent": dangling reference: no object with id "y")"},
        {"parent loop", R"({"objects": [{"id": "x", "parent": "y"}, {"id": "y", "parent": "x"}]})",
         R"(parents cannot form a loop)"},
        {"duplicate id", R"({"objects": [{"id": "x"}, {"id": "x"}]})", R"(object "x": this id is used twice)"},
        {"unknown object key", R"({"objects": [{"id": "x", "colour": 1}]})", R"(object "x": unknown key "colour")"},
        {"unknown layer", R"({"objects": [{"id": "x", "layer": "Nowhere"}]})", R"(field "layer": unknown layer "Nowhere")"},
        {"bad position", R"({"objects": [{"id": "x", "position": [1, "a", 3]}]})", R"(object "x", field "position")"},
        {"transform as a component", R"({"objects": [{"id": "x", "components": [{"type": "Transform"}]}]})",
         R"(the Transform is given by position, rotation and scale)"},
        {"overrides without a template", R"({"objects": [{"id": "x", "overrides": {}}]})",
         R"(only a template copy has overrides)"},
        {"no objects list", R"({"things": []})", R"(scenes/test.json: expected {"objects": [...]})"},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_FALSE(Load(c.json, roots, error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
        // A load can fail after some objects were made, as with a dangling reference. Those are
        // collected first, so whatever is still alive below was really left behind.
        world.CollectGarbage();
        // The body runs only for leftovers, so a clean world adds no failure, and each leftover is
        // reported by name.
        for (GameObject* go : world.LiveObjects()) ADD_FAILURE() << c.what << " left " << go->name;
        // The world has to go on stepping after a refused load, and the next case uses this same
        // world.
        world.Step(0.01);
    }
}

TEST_F(ContentFileTest, TemplateFilesNeedOneRootAndMayNotContainThemselves) {
    Write("templates/two.json", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
    // A template that copies itself would be expanded without end unless the loader notices that
    // it is already loading this path.
    Write("templates/loop.json", R"({"objects": [{"id": "a", "template": "templates/loop.json"}]})");
    Write("templates/broken.json", R"({"objects": [)");
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {{"templates/two.json", "a template has one root object; this file has 2"},
                          {"templates/loop.json", "template \"templates/loop.json\" contains itself"},
                          {"templates/broken.json", "templates/broken.json: not valid JSON"}};
    for (const Case& c : cases) {
        std::string error;
        // Failure shows as a null root together with a filled error, not as an exception, even for
        // text that is not JSON.
        EXPECT_EQ(Assets::LoadTemplate(c.path, error), nullptr) << c.path;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.path;
    }
}

TEST_F(ContentFileTest, ScenesLoadThroughTheBuildListAndActivate) {
    std::string error;
    // SetUp loaded just the layers; without this call the world has no scene list and index 0
    // means nothing.
    ASSERT_TRUE(BuildSettings::Apply(world, error)) << error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    ASSERT_EQ(world.RootObjects().size(), 1u);
    // A scene loaded through the world is activated as part of the load, whereas objects made by
    // ContentFile::LoadObjects stay dormant.
    EXPECT_FALSE(world.RootObjects()[0]->dormant());
    // The scene takes its name from the file, scenes/boot.json, without folder and extension.
    EXPECT_EQ(world.activeScene().name, "boot");
}

// A made-up asset kind that the engine does not know, standing for one that a module brings along.
struct Note {
    std::string text;
};

TEST_F(ContentFileTest, CheckContentLoadsTheAssetKindsModulesAskFor) {
    // Refuses a file whose first line is "bad". Both returns spell out shared_ptr<void> because a
    // lambda with a deduced return type needs the same type in each return.
    Assets::RegisterLoader(typeid(Note), [](const fs::path& file, const std::string&, std::string& error) {
        std::ifstream in(file);
        auto note = std::make_shared<Note>();
        std::getline(in, note->text);
        if (note->text == "bad") {
            error = "a bad note";
            return std::shared_ptr<void>();
        }
        return std::shared_ptr<void>(note);
    });
    // Ties a folder and an extension to a type, so the check knows which files to load and with
    // which loader.
    Assets::RegisterCheckedKind("notes", ".note", typeid(Note));
    fs::create_directories(root / "notes");
    Write("notes/fine.note", "fine");
    Write("notes/broken.note", "bad");
    // Holds the same bad text under another extension. Were it loaded as well, there would be two
    // problems instead of one.
    Write("notes/ignored.txt", "bad");
    const ContentReport report = CheckContent();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_THAT(report.problems[0], HasSubstr("asset \"notes/broken.note\" failed to load: a bad note"));
}

TEST_F(ContentFileTest, CheckContentReportsEveryBrokenFile) {
    // The content from SetUp has no problems of its own, so the ones counted below come from the
    // two files written next.
    EXPECT_TRUE(CheckContent().ok());
    // A reference is written as an id, so the number 3 is refused at the field itself.
    Write("scenes/bad.json", R"({"objects": [{"id": "x", "components": [{"type": "Peeler", "fields": {"knife": 3}}]}]})");
    Write("templates/bad.json", R"({"objects": 1})");
    const ContentReport report = CheckContent();
    // Two entries show that the check carries on after the first broken file. The scene is
    // expected before the template.
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_THAT(report.problems[0], HasSubstr("scenes/bad.json: object \"x\", component Peeler, field \"knife\""));
    EXPECT_THAT(report.problems[1], HasSubstr("templates/bad.json"));
}

TEST_F(ContentFileTest, TheLayerFileNamesThePairsThatPassThroughEachOther) {
    Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "EditableMesh"],
                             "ignoreCollisions": [["EditableMesh", "Default"]]})");
    std::string error;
    ASSERT_TRUE(BuildSettings::LoadLayers(error)) << error;
    // The file names the pair once, as EditableMesh (8) and Default (0), and it must hold in both
    // orders.
    EXPECT_TRUE(LayerMask::CollisionIgnored(0, 8));
    EXPECT_TRUE(LayerMask::CollisionIgnored(8, 0));
    // UI (5) is in no pair, so it still collides with Default.
    EXPECT_FALSE(LayerMask::CollisionIgnored(0, 5));
    // Being in a pair with another layer does not make a layer pass through itself.
    EXPECT_FALSE(LayerMask::CollisionIgnored(8, 8));

    // A file without pairs makes every pair collide again.
    Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "EditableMesh"]})");
    ASSERT_TRUE(BuildSettings::LoadLayers(error)) << error;
    // The pair from the first file is gone, so a load replaces the matrix instead of adding to it.
    EXPECT_FALSE(LayerMask::CollisionIgnored(0, 8));
}

TEST_F(ContentFileTest, ABadLayerPairFailsWithItsPlaceAndChangesNothing) {
    struct Case {
        const char* pairs;
        const char* message;
    };
    // In order: not a list at all, a pair with one name, a good pair followed by an unknown name,
    // the empty name of an unused layer, and numbers where names belong. The index in the message
    // is that of the bad pair, hence [1] for the third.
    for (const Case c : {Case{R"("Default")", "ignoreCollisions is \"Default\", not a list"},
                         Case{R"([["Default"]])", "ignoreCollisions[0]"},
                         Case{R"([["Default", "UI"], ["Default", "Nowhere"]])", "ignoreCollisions[1]"},
                         Case{R"([["Default", ""]])", "ignoreCollisions[0]"},
                         Case{R"([[0, 5]])", "ignoreCollisions[0]"}}) {
        // A mark set by hand that none of these files contains. A load that went through would
        // clear it, so finding it afterwards shows that the matrix was left alone.
        LayerMask::IgnoreCollision(5, 8);
        // The pairs are pasted in as raw JSON text, which lets a case put a string or numbers
        // where the list of names belongs.
        Write("layers.json", std::string(R"({"layers": ["Default", "", "", "", "", "UI", "", "", "EditableMesh"],
                                             "ignoreCollisions": )") + c.pairs + "}");
        std::string error;
        EXPECT_FALSE(BuildSettings::LoadLayers(error)) << c.pairs;
        EXPECT_THAT(error, HasSubstr("layers.json")) << c.pairs;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.pairs;
        EXPECT_TRUE(LayerMask::CollisionIgnored(5, 8)) << c.pairs << ": the loaded matrix was changed";
        // In the third case the pair Default and UI (0 and 5) is good and comes before the bad
        // one. It must not take effect, so the whole list has to be checked before anything is
        // stored.
        EXPECT_FALSE(LayerMask::CollisionIgnored(0, 5)) << c.pairs;
    }
}

} // namespace
