// Authoring steps on content files: a step's changes are written back into the file (fields,
// layers, dropped and added components, new objects, template overrides) and load again as
// the step left them; an idempotent step writes the same bytes twice; what the file cannot
// express, or a file without the component, fails with the file's name.
#include "tools/SceneAuthoring.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bake {
namespace {

namespace fs = std::filesystem;
using engine::Component;
using engine::GameObject;
using engine::Ref;
using OrderedJson = nlohmann::ordered_json;
using ::testing::HasSubstr;

// PrepareGrid treats a value of 0 as unset, so a probe that the file lists without fields is the
// one it drops.
class AuthoringProbe : public Component {
    PP_COMPONENT(AuthoringProbe, Component)
    int value = 0;
    static void Reflect(engine::TypeBuilder<AuthoringProbe>& t) { t.Field<&AuthoringProbe::value>("value"); }
};
PP_DEFINE_TYPE(AuthoringProbe)

// Stands in for a component whose derived data is prepared at authoring time.
class AuthoringGrid : public Component {
    PP_COMPONENT(AuthoringGrid, Component)
    float unit = 0.15f;
    int cells = 0;
    std::vector<int> list;
    // Null until the step has run. Once written and loaded again it points to the child, which is
    // how a second run knows that the child exists.
    Ref<GameObject> made;
    Ref<GameObject> other;
    static void Reflect(engine::TypeBuilder<AuthoringGrid>& t) {
        t.Field<&AuthoringGrid::unit>("unit")
            .Field<&AuthoringGrid::cells>("cells")
            .Field<&AuthoringGrid::list>("list")
            .Field<&AuthoringGrid::made>("made")
            .Field<&AuthoringGrid::other>("other");
    }
};
PP_DEFINE_TYPE(AuthoringGrid)

// Fills the grid, makes its collider child once, moves the skin to the default layer and
// drops its unset probe, and marks the template copy's own probe. Running it again on its
// own result changes nothing.
void PrepareGrid(Component& component) {
    // Valid only because Author asks for the AuthoringGrid component by name, so no other type is
    // handed in.
    auto& grid = static_cast<AuthoringGrid&>(component);
    grid.cells = 7;
    grid.list = {1, 2, 3};
    GameObject* fruit = grid.gameObject();
    // Without this check a second run would add another child, and the written bytes would differ.
    if (!grid.made) {
        GameObject* child = GameObject::Create("Mesh Collider", fruit->transform());
        // Layers are looked up by name; EditableMesh is entry 8, counting from 0, in the
        // layers.json that the fixture writes.
        child->SetLayer(engine::LayerMask::NameToLayer("EditableMesh"));
        child->AddComponent<AuthoringProbe>()->value = 5;
        grid.made = child;
    }
    // The result is used unchecked, so the fruit must have a child that answers to "skin". The
    // scene gives that object an id and no separate name.
    GameObject* skin = fruit->transform()->Find("skin")->gameObject();
    skin->SetLayer(0);
    // The probes are gathered into a list of their own first, because the loop destroys some of
    // them on the object it is working through.
    std::vector<AuthoringProbe*> probes;
    skin->GetComponents(probes);
    // The scene's probes hold 0 and 3: the first is destroyed and the second becomes 4. On a
    // second run the one left holds 4 and is set to 4 again.
    for (AuthoringProbe* probe : probes)
        if (probe->value == 0)
            engine::DestroyImmediate(probe);
        else
            probe->value = 4;
    // The copy's probe starts at 1 from the template, so 9 is a real change that has to be
    // recorded in the scene.
    if (grid.other) grid.other->GetComponent<AuthoringProbe>()->value = 9;
}

// Gives each kind of change something to act on: a grid with fields missing, a skin on a layer
// other than the default, one unset and one set probe, and a template copy that the grid refers to
// before it is declared.
constexpr const char* SCENE = R"({
  "objects": [
    { "id": "stand", "name": "Fruit Stand", "position": [0, 1, 0] },
    { "id": "fruit", "parent": "stand", "layer": "EditableMesh",
      "components": [ { "type": "AuthoringGrid", "fields": { "unit": 0.2, "other": "copy" } } ] },
    { "id": "skin", "parent": "fruit", "layer": "UI",
      "components": [ { "type": "AuthoringProbe" }, { "type": "AuthoringProbe", "fields": { "value": 3 } } ] },
    { "id": "copy", "template": "templates/thing.json" }
  ]
})";

class SceneAuthoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuthoringProbe::StaticType();
        AuthoringGrid::StaticType();
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("bakertest-authoring-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scenes");
        fs::create_directories(folder / "templates");
        Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "EditableMesh"]})");
        Write("templates/thing.json", R"({"objects": [
            {"id": "thing", "components": [{"type": "AuthoringProbe", "fields": {"value": 1}}]},
            {"id": "part", "parent": "thing", "components": [{"type": "AuthoringProbe"}]}]})");
        Write("scenes/sandbox.json", SCENE);
    }
    void TearDown() override {
        fs::remove_all(folder);
        // The layer table is shared by the whole process, so the names used here must not reach
        // other tests.
        engine::LayerMask::Reset();
    }

    // Binary mode keeps line endings as they are for the byte comparison. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path, std::ios::binary) << text; }

    // Passing errorOut turns the expectation round: the step must then fail, and its message is
    // handed back. The result is returned as text, and a test that wants to load it writes it out
    // itself.
    std::string Author(const std::string& file, const std::function<void(Component&)>& run, std::string* errorOut = nullptr) {
        std::string text, error;
        const bool ok = AuthorFile({file, "AuthoringGrid", run}, folder, text, error);
        if (errorOut) {
            EXPECT_FALSE(ok);
            *errorOut = error;
        } else {
            EXPECT_TRUE(ok) << error;
        }
        return text;
    }

    // Returns a reference into doc, so the document must outlive it. A missing id throws, which
    // fails the test at once.
    static const OrderedJson& Object(const OrderedJson& doc, const std::string& id) {
        for (const OrderedJson& o : doc["objects"])
            if (o.value("id", "") == id) return o;
        throw std::runtime_error("no object " + id);
    }

    fs::path folder;
};

TEST_F(SceneAuthoringTest, WritesTheStepsChangesBackIntoTheFile) {
    const OrderedJson before = OrderedJson::parse(SCENE);
    const OrderedJson after = OrderedJson::parse(Author("scenes/sandbox.json", PrepareGrid));

    const OrderedJson& grid = Object(after, "fruit")["components"][0]["fields"];
    EXPECT_EQ(grid.begin().key(), "unit") << "the file's own keys keep their place";
    // Ordered JSON compares members in sequence, so the new keys must follow the two that the file
    // already had. The new id joins the parent's id to the object's name without its space.
    EXPECT_EQ(grid, OrderedJson::parse(R"({"unit": 0.2, "other": "copy", "cells": 7, "list": [1, 2, 3],
                                          "made": "fruit_MeshCollider"})"));

    const OrderedJson& skin = Object(after, "skin");
    EXPECT_EQ(skin["layer"], "Default");
    EXPECT_EQ(skin["components"], OrderedJson::parse(R"([{"type": "AuthoringProbe", "fields": {"value": 4}}])"));

    EXPECT_EQ(Object(after, "fruit_MeshCollider"), OrderedJson::parse(R"({"id": "fruit_MeshCollider", "name": "Mesh Collider",
        "parent": "fruit", "layer": "EditableMesh", "components": [{"type": "AuthoringProbe", "fields": {"value": 5}}]})"));
    // Only the changed value is written on the copy; the template's own value of 1 is not touched.
    EXPECT_EQ(Object(after, "copy")["overrides"], OrderedJson::parse(R"({"AuthoringProbe": {"value": 9}})"));
    EXPECT_EQ(Object(after, "stand"), Object(before, "stand"));
    // Four objects become five: the collider child is added, while the template's inner part must
    // not be written out as an object of the scene.
    EXPECT_EQ(after["objects"].size(), before["objects"].size() + 1);
}

TEST_F(SceneAuthoringTest, TheWrittenFileLoadsAsTheStepLeftIt) {
    Write("scenes/authored.json", Author("scenes/sandbox.json", PrepareGrid));
    // Both the authored scene and the template it names are given relative to this folder.
    engine::Application::SetContentPath(folder);
    engine::Assets::Reset();
    engine::World world;
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(engine::ContentFile::LoadObjects(world, "scenes/authored.json", world.activeScene().handle, roots, error)) << error;
    // The stand is the first object without a parent, so it is the first root, and the fruit is
    // looked up beneath it.
    engine::Transform* fruit = roots[0]->transform()->Find("fruit");
    ASSERT_TRUE(fruit);
    auto* grid = fruit->gameObject()->GetComponent<AuthoringGrid>();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->made);
    EXPECT_EQ(grid->made->name, "Mesh Collider");
    EXPECT_EQ(grid->made->transform()->parent(), grid->transform());
    EXPECT_EQ(grid->made->GetComponent<AuthoringProbe>()->value, 5);
    EXPECT_EQ(grid->list, (std::vector<int>{1, 2, 3}));
    // Loading must apply the override on top of the template, which alone would give 1.
    EXPECT_EQ(grid->other->GetComponent<AuthoringProbe>()->value, 9);
    engine::Assets::Reset();
}

TEST_F(SceneAuthoringTest, AStepThatChangesNothingMoreWritesTheSameBytesAgain) {
    const std::string once = Author("scenes/sandbox.json", PrepareGrid);
    // The first result replaces the input, so the second run starts from a file that already has
    // the child, the single probe and the override.
    Write("scenes/sandbox.json", once);
    EXPECT_EQ(Author("scenes/sandbox.json", PrepareGrid), once);
}

TEST_F(SceneAuthoringTest, RefusesWhatTheFileCannotExpressAndNamesTheFile) {
    struct Case {
        const char* what;
        std::function<void(Component&)> run;
        const char* file;
        const char* message;
    };
    // The first case changes the template's "part", which has no entry of its own in the scene,
    // unlike the copy's root, whose fields can be overridden. The third shows that an exception
    // from a step comes back as an error message instead of escaping. In the fourth, the template
    // holds only probes, so there is no grid to prepare.
    const std::vector<Case> cases = {
        {"a change inside a template copy",
         [](Component& c) { static_cast<AuthoringGrid&>(c).other->transform()->GetChild(0)->gameObject()->SetLayer(5); },
         "scenes/sandbox.json", "inside a template copy"},
        {"an object of the file destroyed",
         [](Component& c) { engine::DestroyImmediate(c.gameObject()->transform()->Find("skin")->gameObject()); },
         "scenes/sandbox.json", "destroyed the object"},
        {"a failing step", [](Component&) { throw std::runtime_error("index is out of limit"); }, "scenes/sandbox.json",
         "index is out of limit"},
        {"no such component", PrepareGrid, "templates/thing.json", "declares no AuthoringGrid component"},
        {"no such file", PrepareGrid, "scenes/missing.json", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Author(c.file, c.run, &error);
        // The file's name is checked apart from the reason, so a step's own message, which knows
        // nothing of the file, must have the name added to it.
        EXPECT_THAT(error, HasSubstr(c.file));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

} // namespace
} // namespace bake
