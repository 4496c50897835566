// The level events: their log lines and publisher events, and the game start report made when
// the game manager hands over to the first level.
#include "kitchen/MySDKManager.h"

#include "KitchenTestSupport.h"
#include "engine/prefs/Prefs.h"

#include <functional>
#include <string>

namespace kitchentest {
namespace {

struct EventCase {
    const char* name;
    // The four functions passed in below convert to plain function pointers, so they are static
    // and the test needs no MySDKManager object.
    void (*report)(int level);
    int level;
    // Levels below 10 are padded to two digits in the log line, so 1 shows as 01 while 123 stays
    // as it is; the publisher gets the bare number.
    const char* line;
    const char* event;
};

class LevelEventTest : public KitchenTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(LevelEventTest, EachEventWritesItsLineAndReportsAttemptZeroWithoutScore) {
    const EventCase& c = GetParam();
    c.report(c.level);
    // This must stop the test on failure, because the next checks index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Info);
    EXPECT_EQ(log.lines()[0].text, c.line);
    EXPECT_EQ(publisher->calls, std::vector<std::string>{c.event});
}

INSTANTIATE_TEST_SUITE_P(
    Events, LevelEventTest,
    ::testing::Values(
        EventCase{"Started", &MySDKManager::LogLevelStarted, 1,
                  "<b>Level Started:    </b><color=yellow>01</color>", "LevelStarted 1 0 -"},
        EventCase{"Completed", &MySDKManager::LogLevelComplete, 5,
                  "<b>Level Completed:    </b><color=green>05</color>", "LevelCompleted 5 0 -"},
        EventCase{"Failed", &MySDKManager::LogLevelFailed, 123,
                  "<b>Level Failed:    </b><color=red>123</color>", "LevelFailed 123 0 -"},
        EventCase{"Restarted", &MySDKManager::LogLevelRestart, 10,
                  "<b>Level Restarted:    </b><color=#ee82ee>10</color>", "LevelRestarted 10 0 -"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KitchenTest, TheGameStartIsReportedOnceRightAfterTheFirstLevelIsAskedFor) {
    // The saved level lies beyond the five authored below, and it wraps round: 7 less 5 is 2, the
    // one scene load expected.
    engine::Prefs::SetInt("level", 7);
    AddAuthored<GameManager>(world.CreateGameObject("Game"),
                             [](GameManager& m) { m.numberOfLevel = 5; });
    Step();
    EXPECT_EQ(publisher->calls, (std::vector<std::string>{"GameStarted", "HideDebugOverlay"}));
    EXPECT_EQ(loads, std::vector<int>{2});
    // Five more frames must add neither a second GameStarted nor another overlay call.
    Step(5);
    EXPECT_EQ(publisher->calls.size(), 2u);
}

} // namespace
} // namespace kitchentest
