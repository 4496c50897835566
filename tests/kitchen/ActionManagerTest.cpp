// The action list as a scene authors it: entries that activate objects and call the operations
// of the ActionMethods table, their binding when the scene loads (and its failures), the order
// of the sequence, and copies that bind to the copied components.
#include "KitchenTestSupport.h"
#include "engine/content/ContentFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Actions.h"
#include "knife/CameraAndToolController.h"
#include "knife/LevelDriverLink.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A level script of the tests: it offers one operation to the action list.
class TallyScript : public Actions {
    PP_COMPONENT(TallyScript, Actions)
    int tally = 0;
    // Counts its calls, which lets a test tell how often the list ran it.
    void Tally() { ++tally; }
};
PP_DEFINE_TYPE(TallyScript)

namespace kitchentest {
namespace {

class ActionListTest : public KitchenTest {
protected:
    // Registered before any Load, because calls are bound to methods while the content loads and
    // an unoffered name fails that load.
    ActionListTest() { ActionMethods::Register<TallyScript>("Tally", &TallyScript::Tally); }

    // Loads the objects of a scene file and activates them, as a scene load does.
    bool Load(const std::string& actionList, std::string& error) {
        // The caller's list is pasted in as raw JSON and must be a valid array. "level" refers to
        // "actions", which comes later, so ids resolve whatever the order of the objects.
        const std::string text = R"({"objects": [
            {"id": "stage", "active": false},
            {"id": "script", "components": [{"type": "TallyScript"}]},
            {"id": "level", "components": [{"type": "LevelManager", "fields": {"actionManager": "actions"}}]},
            {"id": "actions", "components": [{"type": "ActionManager", "fields": {"actionList": )" +
                                 actionList + "}}]}]}";
        std::vector<engine::GameObject*> roots;
        if (!engine::ContentFile::LoadObjects(world, nlohmann::json::parse(text),
                                              "scenes/test.json", world.activeScene().handle, roots,
                                              error))
            return false;
        // Reached only after the whole load succeeded, so a list with a bad call activates
        // nothing.
        for (engine::GameObject* root : roots)
            world.Activate(root);
        return true;
    }

    // The object must exist and be active: world.Find doesn't return inactive objects, and its
    // result is used unchecked.
    template <class T> T* Find(const char* objectName) {
        return world.Find(objectName)->GetComponent<T>();
    }
};

TEST_F(ActionListTest, EntriesRunOneAfterAnotherEachWhenThePreviousCompletes) {
    std::string error;
    ASSERT_TRUE(Load(R"([
        {"activate": ["stage"]},
        {"calls": [{"target": "script", "method": "Tally"}, {"target": "script", "method": "Tally"}]},
        {"calls": [{"target": "script", "method": "Tally"}]}])",
                     error))
        << error;
    auto* tally = Find<TallyScript>("script");
    auto* level = Find<LevelManager>("level");
    EXPECT_FALSE(world.Find("stage")) << "entry 0 starts with the level, not at load";
    // The first step starts the level and with it entry 0, which has no calls, so the tally stays
    // 0.
    Step();
    EXPECT_TRUE(world.Find("stage")) << "entry 0 activated the stage";
    EXPECT_EQ(tally->tally, 0);

    // Completes entry 0 and starts entry 1 within the same call, so the tally can be checked
    // without another step.
    LevelDriverLink::ActionCompleted();
    EXPECT_EQ(tally->tally, 2) << "an entry calls every bound operation, in order, at once";
    LevelDriverLink::ActionCompleted();
    EXPECT_EQ(tally->tally, 3);
    EXPECT_FALSE(level->levelEnd);
    // Completes the third and last entry. With none left to start, the level ends.
    LevelDriverLink::ActionCompleted();
    EXPECT_TRUE(level->levelEnd);
}

// Entry 0 is empty and waits. The single completion from outside starts entry 1, whose call
// completes it at once and starts entry 2, so the tally is 1 with no further step.
TEST_F(ActionListTest, AnEntryMayCompleteItselfAndTheNextStartsInsideThatCall) {
    std::string error;
    ASSERT_TRUE(Load(R"([{}, {"calls": [{"target": "actions", "method": "ActionCompleted"}]},
                         {"calls": [{"target": "script", "method": "Tally"}]}])",
                     error))
        << error;
    Step();
    LevelDriverLink::ActionCompleted();
    EXPECT_EQ(Find<TallyScript>("script")->tally, 1);
    // The serial goes from 0 to 1 by the outside completion and to 2 by entry 1's own, ending at
    // the last entry's index.
    EXPECT_EQ(Find<ActionManager>("actions")->currentActionSerial, 2);
}

struct BadListCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* actionList;
    const char* fragment; // expected in the load error besides the file and the field path
};

// The fixture already derives from the test base class, so only the parameter interface is added.
class BadListTest : public ActionListTest, public ::testing::WithParamInterface<BadListCase> {};

TEST_P(BadListTest, ABadCallFailsTheLoadNamingFileObjectAndField) {
    const BadListCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(Load(c.actionList, error));
    EXPECT_NE(error.find("scenes/test.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"actions\""), std::string::npos) << error;
    // Each list puts its bad call first in its first entry, so one path fits all cases.
    EXPECT_NE(error.find("actionList[0].calls[0]"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
}

// Each row breaks one thing: a misspelt method, a target without operations, no target, an id that
// isn't there, or a wrong key. The first two also check the list of offered methods, which reads
// "none" when it is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadListTest,
    ::testing::Values(
        BadListCase{"UnknownMethod", R"([{"calls": [{"target": "script", "method": "Talley"}]}])",
                    "offers the action method \"Talley\" (offered: Tally)"},
        BadListCase{"NothingOffered", R"([{"calls": [{"target": "stage", "method": "Tally"}]}])",
                    "(offered: none)"},
        BadListCase{"NoTarget", R"([{"calls": [{"method": "Tally"}]}])", "needs a target object"},
        BadListCase{"UnknownObject", R"([{"calls": [{"target": "nobody", "method": "Tally"}]}])",
                    "nobody"},
        BadListCase{"UnknownKey", R"([{"calls": [{"target": "script", "function": "Tally"}]}])",
                    "function"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ActionListTest, ACopyCallsTheCopiedComponents) {
    engine::GameObject* original = world.CreateGameObject("Original");
    // The script sits on a child, so copying the original also copies the script that the call
    // points to.
    auto* originalScript =
        engine::GameObject::Create("Script", original->transform())->AddComponent<TallyScript>();
    auto* actions = AddAuthored<ActionManager>(original, [&](ActionManager& a) {
        a.actionList.resize(1);
        ActionCall call;
        call.target = originalScript->gameObject();
        call.method = "Tally";
        // No content load binds this call, so it is bound by hand. The ASSERT leaves only the
        // lambda, not the test.
        ASSERT_TRUE(call.Bind());
        a.actionList[0].calls.push_back(call);
    });
    ActionManager* copy = engine::Instantiate(actions);
    ASSERT_NE(copy, nullptr);
    auto* copiedScript = copy->gameObject()->GetComponentInChildren<TallyScript>();
    // Had the copy shared the original's script, the counts below would prove nothing.
    ASSERT_NE(copiedScript, originalScript);
    // One step starts both lists. If the copy still called the original's script, the tallies
    // would be 0 and 2 instead of 1 and 1.
    Step();
    EXPECT_EQ(copiedScript->tally, 1);
    EXPECT_EQ(originalScript->tally, 1) << "each list called its own script";
}

TEST_F(ActionListTest, ACallWhoseTargetIsGoneIsSkippedWithAWarning) {
    auto* doomed = world.CreateGameObject("Script")->AddComponent<TallyScript>();
    ActionEntry entry;
    entry.calls.emplace_back();
    entry.calls[0].target = doomed->gameObject();
    entry.calls[0].method = "Tally";
    // Bound while the target is alive, so the call is valid until the object goes away.
    ASSERT_TRUE(entry.calls[0].Bind());
    // Destroys at once, without waiting for a frame, so the target is already gone when Invoke
    // runs.
    engine::DestroyImmediate(doomed->gameObject());
    // The entry is invoked directly, with no manager or level. It must get past the dead target
    // and leave a warning that names the method.
    entry.Invoke();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the target of \"Tally\" is gone"));
}


// The table is asked by type, so no rig is created. The fixture registers only Tally, so both
// names must come from elsewhere.
TEST_F(ActionListTest, TheKnifeRigOffersItsStagingCallsToTheList) {
    // An action list entry names these on the rig; a load fails on a method nobody offers.
    for (const char* name : {"InitialInputCamSetup", "SetFailRot"})
        EXPECT_NE(ActionMethods::Find(CameraAndToolController::StaticType(), name), nullptr) << name;
}

} // namespace
} // namespace kitchentest
