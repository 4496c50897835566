/*
 * Builds the screen state machine and answers static queries about it. Awake publishes the manager
 * through instance and sets up the states and transitions; Start then applies the initial
 * switches. The static functions go through instance and fall back to null, Init or false when
 * there is no manager or its machine is not built yet.
 */
#include "shell/GameStateManager.h"

#include "engine/core/FieldCodec.h"

PP_DEFINE_TYPE(GameStateManager)

void GameStateManager::Reflect(engine::TypeBuilder<GameStateManager>& t) {
    t.Field<&GameStateManager::startObjs>("startObjs")
        .Field<&GameStateManager::purchaseObjs>("purchaseObjs")
        .Field<&GameStateManager::inGameObjs>("inGameObjs");
}

void GameStateManager::Awake() {
    instance = this;
    // Init, Purchase and Action each get an object list below; Fail and Success appear only as
    // ends of transitions.
    stateMate = std::make_unique<DRAV::StateMate<GameState>>(GameState::Init, true, true);
    stateMate->AddStateWithEnableList(GameState::Init, startObjs);
    stateMate->AddStateWithEnableList(GameState::Purchase, purchaseObjs);
    stateMate->AddStateWithEnableList(GameState::Action, inGameObjs);
    stateMate->AddTransition(GameState::Init, GameState::Purchase);
    stateMate->AddTransition(GameState::Purchase, GameState::Init);
    stateMate->AddTransition(GameState::Init, GameState::Action);
    stateMate->AddTransition(GameState::Action, GameState::Fail);
    stateMate->AddTransition(GameState::Fail, GameState::Action);
    stateMate->AddTransition(GameState::Action, GameState::Success);
}

void GameStateManager::Start() { stateMate->SetInitialSwitches(); }

void GameStateManager::OnDestroy() {
    // Clears the slot only if it is still ours: a newer manager may have taken it in its Awake
    // before this one is destroyed.
    if (instance.get() == this) instance = nullptr;
}

GameStateManager* GameStateManager::Instance() { return instance.get(); }

DRAV::IStateMateAccess<GameState>* GameStateManager::stateAccess() {
    GameStateManager* m = Instance();
    return m && m->stateMate ? m->stateMate.get() : nullptr;
}

GameState GameStateManager::State() {
    const DRAV::IStateMateAccess<GameState>* access = stateAccess();
    // Without a manager the answer equals a real Init; a caller that must tell them apart can test
    // stateAccess() for null.
    return access ? access->CurrentState() : GameState::Init;
}

bool GameStateManager::RequestSwitch(GameState gs) {
    GameStateManager* m = Instance();
    return m && m->stateMate && m->stateMate->SwitchState(gs);
}

void GameStateManager::ResetForTests() { instance = nullptr; }
