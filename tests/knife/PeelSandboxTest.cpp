// The peel sandbox scene as shipped: the fruit choice, the switch key, and a finger's drag
// through the whole chain (touch area, pointer, knife, peeler, strip, bin, readouts).
#include "KnifeTestSupport.h"

#include "app/GameTypes.h"
#include "knife/PeelSandbox.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Mesh.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/VectorOps.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace knifetest {
namespace {

using engine::InputEventType;

class PeelSandboxTest : public KnifeTest {
protected:
    PeelSandboxTest() {
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Apply(world, error)) << error;
    }
    ~PeelSandboxTest() override {
        PeelSandbox::ResetForTests();
        engine::Assets::Reset();
    }

    void Load(const std::string& fruit) {
        PeelSandbox::RequestFruit(fruit);
        std::string error;
        ASSERT_TRUE(world.LoadSceneNow(world.BuildIndexOf("peel_sandbox"), error)) << error;
        Step();
    }

    // The cutting edge sits an eighth of the screen above the finger: this finger puts the
    // blade on the left front of the apple, then drags it down and back up its side (120
    // frames); `during(i)` runs after each of them.
    engine::Vector2 DragDownAndUp(const std::function<void(int)>& during = {}) {
        engine::Vector2 finger(470, 1000);
        Pointer(InputEventType::PointerDown, finger);
        Step();
        for (int i = 0; i < 120; ++i) {
            finger.y += i < 60 ? -3.0f : 3.0f;
            Pointer(InputEventType::PointerMove, finger);
            Step();
            if (during) during(i);
        }
        return finger;
    }

    static std::string AwakeFruit() {
        const PeelableController* peelable = PeelableController::instance.get();
        return peelable ? peelable->gameObject()->name : std::string("none");
    }
};

TEST_F(PeelSandboxTest, WakesTheRequestedFruitAlone) {
    struct Case {
        std::string request, fruit;
        bool thin;
    };
    for (const Case& c : {Case{"", "apple", false}, Case{"orange", "orange", false}, Case{"kiwi", "kiwi", true},
                          Case{"potato", "potato", false}, Case{"mango", "mango", false}}) {
        SCOPED_TRACE(c.fruit);
        log.Clear();
        Load(c.request);
        EXPECT_EQ(c.fruit, AwakeFruit());
        ASSERT_TRUE(PeelSandbox::instance);
        EXPECT_TRUE(PeelSandbox::instance->fruitFound);
        for (const auto& fruit : PeelSandbox::instance->fruits)
            EXPECT_EQ(fruit->name == c.fruit, fruit->activeSelf()) << fruit->name;
        EXPECT_EQ(!c.thin, PeelableController::instance->useDepth);
        EXPECT_TRUE(log.Contains(engine::LogType::Info, "Sandbox fruit: " + c.fruit));
        EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));
    }
}

TEST_F(PeelSandboxTest, AnUnknownFruitIsReportedAndTheSceneGoesOn) {
    Load("banana");
    EXPECT_FALSE(PeelSandbox::instance->fruitFound);
    EXPECT_EQ("none", AwakeFruit());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No fruit named 'banana' in the sandbox (it has: apple, orange, kiwi, potato, mango)"));
    Step(30);
}

TEST_F(PeelSandboxTest, TheSwitchKeyReloadsWithTheNextFruit) {
    Load("kiwi");
    PressKey(engine::KeyCode::F);
    Step(2);
    EXPECT_EQ("potato", AwakeFruit());
    Load("mango");
    PressKey(engine::KeyCode::F);
    Step(2);
    EXPECT_EQ("apple", AwakeFruit()); // wraps around after the last
}

TEST_F(PeelSandboxTest, AFingerDragPeelsSkinAndThrowsTheStripIntoTheBin) {
    Load("apple");
    const engine::Vector2 finger = DragDownAndUp([](int i) {
        if (i != 90) return;
        ASSERT_TRUE(MeshPeeler::instance);
        EXPECT_TRUE(MeshPeeler::instance->IsGeneratingPeelNow());
    });
    if (HasFatalFailure()) return;
    const float progress = MeshPeeler::instance->currentProgress;
    EXPECT_GT(progress, 100.0f) << "skin removed under the blade";

    Pointer(InputEventType::PointerUp, finger);
    Step(30);
    EXPECT_FALSE(MeshPeeler::instance->IsGeneratingPeelNow());
    EXPECT_GE(TrashManager::instance->thrownCount, 1);
    EXPECT_GT(MeshPeeler::instance->_highestPeelLength, 0.1f); // about the blade's travel down the fruit
    const engine::Text* readout = world.Find("Debug Readout")->GetComponent<engine::Text>();
    EXPECT_NE(std::string::npos, readout->text.find(fmt::format("strips {0}", TrashManager::instance->thrownCount)))
        << readout->text;
}

// Strips thrown while peeling fall into the bin and lie there, inside its rim and above the
// counter, until the bin's own rules sink them (two seconds after the throw).
TEST_F(PeelSandboxTest, ThrownStripsComeToRestInsideTheBin) {
    for (const std::string fruit : {"apple", "orange", "kiwi"}) {
        SCOPED_TRACE(fruit);
        Load(fruit);
        const engine::Vector2 finger = DragDownAndUp();
        Pointer(InputEventType::PointerUp, finger);
        Step(2);
        TrashManager* bin = TrashManager::instance.get();
        ASSERT_TRUE(bin);
        ASSERT_FALSE(bin->oldPeels.empty());
        const std::shared_ptr<PeelBuilder> last = bin->oldPeels.back();
        while (engine::Time::time() < last->ejectTime + 1.9f)
            Step();

        const engine::Vector3 axis = bin->transform()->position();
        const float rim = 0.72f * bin->transform()->lossyScale().x; // the bowl's rim radius
        const float binFloor = world.Find("Bin Floor")->transform()->position().y;
        const float counterTop = world.Find("Countertop")->transform()->position().y;
        int caught = 0, settled = 0;
        for (const auto& strip : bin->oldPeels) {
            if (!strip->root || strip->fibers.size() < 3) continue; // a strip too short for a collider
            ++caught;
            settled += strip->settled;
            // Its colliders lie in the bowl, on or above its floor; its mesh may rest on the rim
            // or sag between two colliders, but not hang outside the bowl or below the counter.
            for (const auto& collider : strip->colliders) {
                const engine::Vector3 c = collider->position();
                EXPECT_LT(std::hypot(c.x - axis.x, c.z - axis.z), rim) << "strip " << strip->peelID << " beside the bin";
                EXPECT_GT(c.y, binFloor - 0.02f) << "strip " << strip->peelID << " through the bin's floor";
            }
            const engine::Transform* front = strip->front->transform();
            for (const engine::Vector3& v : strip->fiberFrontMesh->vertices()) {
                const engine::Vector3 w = front->TransformPoint(v);
                ASSERT_LT(std::hypot(w.x - axis.x, w.z - axis.z), rim + 0.03f) << "strip " << strip->peelID << " over the rim";
                ASSERT_GT(w.y, counterTop - 0.02f) << "strip " << strip->peelID << " through the counter";
            }
        }
        EXPECT_GE(caught, 1);
        EXPECT_GE(settled, 1) << "lying in the bin, counted for its pictures";
    }
}

} // namespace
} // namespace knifetest
