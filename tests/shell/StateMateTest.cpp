// The state machines: the switch table (allowed, refused, self switch), the order of object
// switching and callbacks, registration errors, the game's screen states and StateStation.
#include "shell/GameStateManager.h"
#include "shell/ShellTypes.h"
#include "shell/StateMate.h"
#include "shell/StateStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DRAV::StateMate;
using engine::GameObject;
using engine::LogType;
using ::testing::ElementsAre;

// Stands apart from ShellTest: these cases need no scene loader or scripted input, so just the
// state manager's statics are reset, before and after each case.
class StateMateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        RegisterShellTypes();
        GameStateManager::ResetForTests();
    }
    void TearDown() override {
        GameStateManager::ResetForTests();
        engine::Log::SetConsoleEnabled(true);
    }
    // Keeps the order of the argument list, which ElementsAre depends on. It reads each object's
    // own flag, not the state of its parents.
    std::vector<std::string> ActiveNames(std::initializer_list<GameObject*> objects) {
        std::vector<std::string> names;
        for (GameObject* o : objects)
            if (o->activeSelf()) names.push_back(o->name);
        return names;
    }

    engine::World world;
    engine::LogCapture log;
};

TEST_F(StateMateTest, SwitchTableOfTheGameStates) {
    struct Case {
        GameState from, to;
        bool allowed;
    };
    const Case cases[] = {
        {GameState::Init, GameState::Purchase, true},    {GameState::Init, GameState::Action, true},
        {GameState::Init, GameState::Success, false},    {GameState::Init, GameState::Init, false},
        {GameState::Purchase, GameState::Init, true},    {GameState::Purchase, GameState::Action, false},
        {GameState::Action, GameState::Fail, true},      {GameState::Action, GameState::Success, true},
        {GameState::Action, GameState::Init, false},     {GameState::Fail, GameState::Action, true},
        {GameState::Fail, GameState::Success, false},    {GameState::Success, GameState::Init, false},
        {GameState::Success, GameState::Action, false},
    };
    // Each case gets a fresh manager, because the starting state cannot be set directly and some
    // states, such as Success, have no listed way back.
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("States");
        auto* manager = go->AddComponent<GameStateManager>();
        // Reach `from` along allowed switches.
        std::vector<GameState> path;
        // A new manager is already in Init, so that state needs no path. Fail and Success are both
        // reached through Action: for Success to Action the path is Action, Success, and the
        // request for Action is then refused and the state stays Success.
        if (c.from == GameState::Purchase) path = {GameState::Purchase};
        if (c.from == GameState::Action) path = {GameState::Action};
        if (c.from == GameState::Fail) path = {GameState::Action, GameState::Fail};
        if (c.from == GameState::Success) path = {GameState::Action, GameState::Success};
        // An assertion, since a case that starts from the wrong state would test a different pair.
        for (GameState step : path) ASSERT_TRUE(GameStateManager::RequestSwitch(step));
        ASSERT_EQ(GameStateManager::State(), c.from);
        EXPECT_EQ(GameStateManager::RequestSwitch(c.to), c.allowed)
            << DRAV::EnumName(c.from) << "->" << DRAV::EnumName(c.to);
        EXPECT_EQ(GameStateManager::State(), c.allowed ? c.to : c.from);
        EXPECT_EQ(GameStateManager::inAction(), GameStateManager::State() == GameState::Action);
        (void)manager;
        // Destroyed at once because no frame is stepped in this loop, and the next case's manager
        // needs the instance slot to be free.
        engine::DestroyImmediate(go);
        EXPECT_EQ(GameStateManager::Instance(), nullptr);
    }
}

TEST_F(StateMateTest, ObjectListsFollowTheScreenState) {
    GameObject* start = GameObject::Create("start");
    GameObject* purchase = GameObject::Create("purchase");
    GameObject* inGame = GameObject::Create("inGame");
    GameObject* shared = GameObject::Create("shared");
    GameObject* untouched = GameObject::Create("untouched");
    GameObject* go = GameObject::Create("States");
    // The object is inactive while the lists are filled, so the manager comes alive with them
    // already in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<GameStateManager>();
    manager->startObjs = {start, shared};
    manager->purchaseObjs = {purchase};
    manager->inGameObjs = {inGame, shared};
    go->SetActive(true);
    world.Step(1.0 / 60.0);
    // The shared object is also in the list of another state, which must not turn it off while the
    // current state lists it. The untouched one is in no list and is left as it was.
    EXPECT_THAT(ActiveNames({start, purchase, inGame, shared, untouched}), ElementsAre("start", "shared", "untouched"));

    EXPECT_FALSE(GameStateManager::RequestSwitch(GameState::Success));
    EXPECT_THAT(ActiveNames({start, purchase, inGame, shared}), ElementsAre("start", "shared"));

    std::vector<std::string> seen;
    // The flags are read when the callback runs, so the recorded line shows that the objects were
    // switched before the entry callbacks.
    GameStateManager::stateAccess()->AddStateEntryCallback(GameState::Action, [&] {
        seen.push_back(std::string("entry start=") + (start->activeSelf() ? "on" : "off") +
                       " inGame=" + (inGame->activeSelf() ? "on" : "off"));
    });
    ASSERT_TRUE(GameStateManager::RequestSwitch(GameState::Action));
    EXPECT_THAT(seen, ElementsAre("entry start=off inGame=on"));
    // Listed under the new state and another: it ends active.
    EXPECT_THAT(ActiveNames({start, purchase, inGame, shared, untouched}), ElementsAre("inGame", "shared", "untouched"));

    // No list was filled for Fail, so every listed object goes off, the shared one included.
    ASSERT_TRUE(GameStateManager::RequestSwitch(GameState::Fail));
    EXPECT_THAT(ActiveNames({start, purchase, inGame, shared, untouched}), ElementsAre("untouched"));
}

TEST_F(StateMateTest, CallbacksRunAfterTheObjectsInExitTransitionLogEntryOrder) {
    // As these cases use it, the second argument limits switches to declared transitions and the
    // third gives the states their boards up front. With false for the third, a state has to be
    // added before a transition or callback can name it.
    StateMate<GameState> mate(GameState::Init, true, true);
    mate.logStateSwitches = true;
    std::vector<std::string> order;
    engine::LogCapture lines;
    // Builds a callback that notes its name and how many switch lines have been logged by the time
    // it runs. The name is captured by value because the parameter is gone once note returns,
    // while the order list and the capture outlive the machine's calls.
    auto note = [&](std::string what) {
        return [&, what] {
            order.push_back(what + " logs=" + std::to_string(lines.Count(LogType::Info, "Switching from")));
        };
    };
    mate.AddTransition(GameState::Init, GameState::Action, note("transition"));
    mate.AddTranstionCallback(GameState::Init, GameState::Action, note("transition2"));
    mate.AddStateExitCallback(GameState::Init, note("exit"));
    mate.AddStateEntryCallback(GameState::Action, note("entry"));
    mate.AddStateEntryCallback(GameState::Init, note("initial entry"));
    // Runs the entry callbacks of the starting state, which construction does not do; they must be
    // registered before this call to be seen.
    mate.SetInitialSwitches();
    ASSERT_TRUE(mate.SwitchState(GameState::Action));
    // The count turns from 0 to 1 between the second transition callback and the entry callback,
    // which is where the log line is written.
    EXPECT_THAT(order, ElementsAre("initial entry logs=0", "exit logs=0", "transition logs=0", "transition2 logs=0",
                                   "entry logs=1"));
    EXPECT_TRUE(lines.Contains(LogType::Info, "Switching from Init to Action"));
    EXPECT_EQ(lines.Count(LogType::Info, "Switching from"), 1);
}

TEST_F(StateMateTest, SelfSwitchRunsEverythingAgainWhenDeclared) {
    StateMate<GameState> mate(GameState::Fail, true, true);
    int exits = 0, transitions = 0, entries = 0;
    // Being in the target state already does not count as success: without a declared transition
    // the switch is refused like any other. Once declared, it runs exit, transition and entry once
    // each.
    EXPECT_FALSE(mate.SwitchState(GameState::Fail));
    mate.AddTransition(GameState::Fail, GameState::Fail, [&] { ++transitions; });
    mate.AddStateExitCallback(GameState::Fail, [&] { ++exits; });
    mate.AddStateEntryCallback(GameState::Fail, [&] { ++entries; });
    EXPECT_TRUE(mate.SwitchState(GameState::Fail));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(transitions, 1);
    EXPECT_EQ(entries, 1);
}

TEST_F(StateMateTest, UndeclaredSwitchesPassWhenAllowed) {
    StateMate<GameState> mate(GameState::Init, false, true);
    // The rule can be changed on a live machine. Init to Success passes while it is off; after it
    // is turned on, Success to Init is refused and the state stays Success.
    mate.SetOnlyDefinedTransitionsAllowed(false);
    EXPECT_TRUE(mate.SwitchState(GameState::Success));
    EXPECT_EQ(mate.CurrentState(), GameState::Success);
    mate.SetOnlyDefinedTransitionsAllowed(true);
    EXPECT_FALSE(mate.SwitchState(GameState::Init));
    EXPECT_EQ(mate.CurrentState(), GameState::Success);
}

TEST_F(StateMateTest, RegistrationErrorsAreLoggedAndChangeNothing) {
    StateMate<GameState> mate(GameState::Init, true, false);
    mate.AddEmptyState(GameState::Init);
    // Both ends of a transition need a board. Action has none yet, so nothing is declared here,
    // and the later lookup of Action to Init still fails.
    mate.AddTransition(GameState::Action, GameState::Init);
    EXPECT_TRUE(log.Contains(LogType::Error, "Action state dont exist"));
    int first = 0, second = 0;
    mate.AddEmptyState(GameState::Action);
    mate.AddTransition(GameState::Init, GameState::Action, [&] { ++first; });
    // A repeated declaration is dropped together with its callback, so the second counter stays 0.
    // Another callback for an existing transition goes in through AddTranstionCallback.
    mate.AddTransition(GameState::Init, GameState::Action, [&] { ++second; });
    EXPECT_TRUE(log.Contains(LogType::Error, "Transition Already Exists Init=>Action"));
    mate.AddTranstionCallback(GameState::Action, GameState::Init, [] {});
    EXPECT_TRUE(log.Contains(LogType::Error, "Transition doesnt Exists Action=>Init"));
    mate.AddStateEntryCallback(GameState::Fail, [] {});
    mate.AddStateExitCallback(GameState::Success, [] {});
    EXPECT_TRUE(log.Contains(LogType::Error, "Fail state dont exist"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Success state dont exist"));
    mate.AddEmptyState(GameState::Init);
    EXPECT_TRUE(log.Contains(LogType::Error, "Init state already exists"));
    // A switch into a state without a board is refused.
    EXPECT_FALSE(mate.SwitchState(GameState::Fail));
    // The errors above must leave the machine usable: the one valid transition still works and
    // runs its first callback.
    ASSERT_TRUE(mate.SwitchState(GameState::Action));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(StateMateTest, EnableListsAppendToAnExistingBoard) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    StateMate<GameState> mate(GameState::Init, false, false);
    // The first call creates the board and the second adds to it, unlike AddEmptyState, which
    // reports an error for a state that exists.
    mate.AddStateWithEnableList(GameState::Purchase, {a});
    mate.AddStateWithEnableList(GameState::Purchase, {b});
    mate.AddEmptyState(GameState::Init);
    ASSERT_EQ(mate.FindBoard(GameState::Purchase)->activeList.size(), 2u);
    // The machine starts in Init, so the objects listed under Purchase are turned off.
    mate.SetInitialSwitches();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    engine::DestroyImmediate(b); // a destroyed object in a list is skipped
    ASSERT_TRUE(mate.SwitchState(GameState::Purchase));
    EXPECT_TRUE(a->activeSelf());
}

// The station's error text and the notes below show states as numbers: Red is 0 and Green is 1.
enum class Light { Red, Green };

TEST_F(StateMateTest, StateStationMovesOnlyAlongDeclaredTransitions) {
    StateStation<Light> station(Light::Red);
    std::vector<std::string> seen;
    station.Transition(Light::Red, Light::Green, [&] { seen.push_back("go"); });
    // Declaring the same transition twice adds a second callback here, where StateMate reports an
    // error and drops it.
    station.Transition(Light::Red, Light::Green, [&] { seen.push_back("go again"); });
    station.onTransition.Subscribe([&](Light from, Light to) {
        seen.push_back(std::to_string(int(from)) + "->" + std::to_string(int(to)));
    });
    station.Set(Light::Red);
    EXPECT_TRUE(log.Contains(LogType::Error, "Transition 0 => 0 not defined"));
    station.Set(Light::Green);
    EXPECT_EQ(station.currentState(), Light::Green);
    // Only Red to Green was declared, and a declaration works in one direction, so the station
    // stays Green and no callback or event is added to the notes.
    station.Set(Light::Red);
    EXPECT_EQ(station.currentState(), Light::Green);
    EXPECT_THAT(seen, ElementsAre("go", "go again", "0->1"));
}

} // namespace
