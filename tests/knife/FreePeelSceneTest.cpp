// The free-peel scene as shipped, played by its autoplay finger: strokes peel the orange's
// skin texture, every stroke's chain drops, and the run ends by itself.
#include "KnifeTestSupport.h"

#include "app/GameTypes.h"
#include "knife/FreePeelDemo.h"
#include "knife/PeelController.h"
#include "shell/DemoFinger.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"

namespace knifetest {
namespace {

// The shipped scene is loaded into the test world and run frame by frame, once without input and
// once with the demo finger switched on. The peel controller's counters and the share of skin left
// tell what happened, and a quit request marks the end of a run.
class FreePeelSceneTest : public KnifeTest {
protected:
    // The order matters: game types are registered before the scene that uses them is loaded, and
    // the build settings are applied before the scene is looked up by name.
    FreePeelSceneTest() {
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Apply(world, error)) << error;
        EXPECT_TRUE(world.LoadSceneNow(world.BuildIndexOf("free_peel"), error)) << error;
    }
    // The demo finger and the assets are shared static state, so they are put back for the next
    // test.
    ~FreePeelSceneTest() override {
        DemoFinger::Enable(false);
        engine::Assets::Reset();
    }

    // Returns the first live object's component of this type, or null when there is none.
    template <class T>
    T* Find() const {
        for (engine::GameObject* o : world.LiveObjects())
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
};

TEST_F(FreePeelSceneTest, WaitsForAFingerWithoutAutoplay) {
    Step(30);
    const PeelController* peeler = Find<PeelController>();
    ASSERT_NE(peeler, nullptr);
    EXPECT_EQ(peeler->piecesMade, 0);
    EXPECT_FLOAT_EQ(Find<FreePeelDemo>()->SkinLeft(), 1.0f);
}

TEST_F(FreePeelSceneTest, TheAutoplayFingerPeelsAndEndsTheRun) {
    DemoFinger::Enable(true);
    const PeelController* peeler = Find<PeelController>();
    const FreePeelDemo* demo = Find<FreePeelDemo>();
    ASSERT_NE(peeler, nullptr);
    int frames = 0;
    // The cap of 2000 frames ends a run that never asks to quit, which the next check then
    // reports.
    while (!world.quitRequested() && frames < 2000) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(world.quitRequested());
    EXPECT_GT(peeler->piecesMade, 50);
    EXPECT_EQ(peeler->chainsDropped, demo->strokes);
    // Between 5 and 50 percent of the skin must be gone, a wide range that leaves room for changes
    // to the finger's path.
    EXPECT_LT(demo->SkinLeft(), 0.95f);
    EXPECT_GT(demo->SkinLeft(), 0.5f);
}

} // namespace
} // namespace knifetest
