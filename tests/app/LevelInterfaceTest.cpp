// The shipped level interface on screens of every shape: the level badge and the coin counter
// stay inside the safe area, and the completion card, once settled, lies on the screen with its
// stars, its coins and its next-level and retry buttons on it.
#include "GameStatics.h"
#include "app/GameTypes.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/LevelManager.h"
#include "kitchen/UIManager.h"
#include "shell/InLevelCanvasManager.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The fixed step in seconds that the tests advance the world by.
constexpr double FRAME = 1.0 / 60.0;

struct ScreenCase {
    int width, height;
    // Pixels between the screen's edges and the safe area, as SafeArea() takes them off.
    engine::Screen::Insets insets;
    const char* level;
};

// GoogleTest finds this by its name and signature and uses it to show the failing case in words
// instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.level << " at " << c.width << "x" << c.height << " insets " << c.insets.left << "/"
        << c.insets.bottom << "/" << c.insets.right << "/" << c.insets.top;
}

// A screen rect from the corners of an element, pixels.
struct Box {
    float left, bottom, right, top;
    // Touching edges count as inside, and the slack absorbs rounding in the layout: against an
    // edge at 0, a left side at -0.4 passes and one at -0.6 does not.
    bool Inside(const Box& o, float slack = 0.5f) const {
        return left >= o.left - slack && bottom >= o.bottom - slack && right <= o.right + slack &&
               top <= o.top + slack;
    }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

class LevelInterfaceTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The order matters: old statics go first, the component types are registered before a scene
    // that uses them is loaded, and the screen has its size and insets before the world exists, so
    // the layout never sees another shape. The checks are EXPECT because GoogleTest's ASSERT
    // cannot be used in a constructor.
    LevelInterfaceTest() {
        engine::Log::SetConsoleEnabled(false);
        apptest::ResetGameStatics();
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        const ScreenCase& c = GetParam();
        engine::Screen::Set(c.width, c.height);
        engine::Screen::SetSafeInsets(c.insets);
        world.emplace();
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Apply(*world, error)) << error;
        EXPECT_TRUE(world->LoadSceneNow(world->BuildIndexOf(c.level), error)) << error;
    }
    ~LevelInterfaceTest() override {
        // The world goes before the statics, as its objects may still reach for them while they
        // are destroyed.
        world.reset();
        apptest::ResetGameStatics();
        engine::Screen::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    // Rounds up to whole frames: 0.04 seconds takes three steps, at 0, 0.0167 and 0.0333.
    void StepSeconds(double seconds) {
        for (double t = 0.0; t < seconds; t += FRAME)
            world->Step(FRAME);
    }
    // A missing element is reported as a failure and gives an empty box at the origin, so the test
    // goes on without using a null pointer.
    Box BoxOf(const char* name) const {
        engine::GameObject* object = world->Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {};
        const std::array<engine::Vector2, 4> c =
            object->GetComponent<engine::RectTransform>()->GetScreenCorners();
        // Corners 0 and 2 lie opposite each other, bottom left and top right, which describes the
        // element fully as long as it is not rotated.
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    // Heights count from the bottom: on a screen 2340 high with 63 off the bottom and 132 off the
    // top, the area runs from 63 to 2208.
    Box SafeArea() const {
        const ScreenCase& c = GetParam();
        return {float(c.insets.left), float(c.insets.bottom), float(c.width - c.insets.right),
                float(c.height - c.insets.top)};
    }

    std::optional<engine::World> world;
};

TEST_P(LevelInterfaceTest, TheBadgeAndTheCoinCounterStayInsideTheSafeArea) {
    StepSeconds(1.0); // the badge's slide is over
    const Box safe = SafeArea();
    for (const char* name : {"Level Badge", "Coin Counter"}) {
        const Box box = BoxOf(name);
        EXPECT_TRUE(box.Inside(safe)) << name << " " << box << " in " << safe;
    }
    // The badge sits in the safe area's top-left corner, a little way in.
    const Box badge = BoxOf("Level Badge");
    // The limits grow with the screen: at 1080x1920 the badge may start up to 108 pixels from the
    // left and about 115 from the top.
    EXPECT_LT(badge.left - safe.left, 0.1f * float(GetParam().width));
    EXPECT_LT(safe.top - badge.top, 0.06f * float(GetParam().height));
}

TEST_P(LevelInterfaceTest, TheSettledCardLiesOnTheScreenWithItsButtonsOnIt) {
    // Lets the level run its first frames before the card is called for directly, without playing
    // the level.
    StepSeconds(0.1);
    LevelManager::Instance->uiManager->ShowLevelCompleteUI();
    StepSeconds(1.3); // grown, faded in, the stars popped
    const Box card = BoxOf("Card Panel");
    // The card is held to the whole screen, not to the safe area.
    const Box screen{0.0f, 0.0f, float(GetParam().width), float(GetParam().height)};
    EXPECT_TRUE(card.Inside(screen)) << card;
    for (const char* name : {"Next Level Button", "Retry Button", "Card Star 1", "Card Star 3",
                             "Coins Earned", "Minimise Button"}) {
        const Box box = BoxOf(name);
        EXPECT_TRUE(box.Inside(card)) << name << " " << box << " on " << card;
    }
    const engine::GameObject* timer = world->Find("Timer"); // finds active objects only
    EXPECT_TRUE(!timer || !timer->activeInHierarchy()) << "the timer does not peek out";
    // At full scale the growing is over, so the boxes above were measured on the settled card and
    // not on a smaller one.
    EXPECT_NEAR(world->Find("Card Panel")->transform()->localScale().x, 1.0f, 1e-5f);

    // Minimised, the card gives way to a look at the plate; its buttons stay where they were.
    world->Find("Canvas")->GetComponent<InLevelCanvasManager>()->OnMini();
    // Finding nothing means that the panel is inactive. The button below is still active in the
    // hierarchy, so it cannot hang under an inactive parent.
    EXPECT_EQ(world->Find("Card Panel"), nullptr);
    const engine::GameObject* next = world->Find("Next Level Button");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeInHierarchy());
}

// The cases spread the five levels over tall, wide and small screens, with and without insets, one
// of them with insets at the sides.
INSTANTIATE_TEST_SUITE_P(Screens, LevelInterfaceTest,
                         ::testing::Values(ScreenCase{1080, 1920, {}, "level1"},
                                           ScreenCase{1080, 2340, {}, "level1"},
                                           ScreenCase{540, 960, {}, "level1"},
                                           ScreenCase{1080, 2340, {0, 63, 0, 132}, "level2"},
                                           ScreenCase{1170, 2532, {0, 102, 0, 141}, "level3"},
                                           ScreenCase{1440, 3200, {36, 0, 36, 110}, "level4"},
                                           ScreenCase{720, 1280, {}, "level5"},
                                           ScreenCase{1200, 1920, {}, "level1"}));

} // namespace
