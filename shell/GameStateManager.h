// GameStateManager: the game's top-level screen states (start, purchase, play, fail,
// success) on a DRAV::StateMate, with three authored object lists: only the start objects are
// active when the scene starts, and RequestSwitch moves along the allowed switches:
//
//   Init -> Purchase, Action;  Purchase -> Init;  Action -> Fail, Success;  Fail -> Action.
//
// Success is final. The static views read as Init / none while no manager exists.
#pragma once

#include "shell/StateMate.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum class GameState : std::int32_t { Init = 0, Purchase = 1, Action = 2, Fail = 3, Success = 4 };

template <>
struct DRAV::EnumInfo<GameState> {
    static constexpr const char* typeName = "GameState";
    static constexpr std::array values{
        EnumEntry<GameState>{GameState::Init, "Init"}, EnumEntry<GameState>{GameState::Purchase, "Purchase"},
        EnumEntry<GameState>{GameState::Action, "Action"}, EnumEntry<GameState>{GameState::Fail, "Fail"},
        EnumEntry<GameState>{GameState::Success, "Success"}};
};

class GameStateManager final : public engine::Component {
    PP_COMPONENT(GameStateManager, engine::Component)

    std::unique_ptr<DRAV::StateMate<GameState>> stateMate;
    std::vector<engine::Ref<engine::GameObject>> startObjs;
    std::vector<engine::Ref<engine::GameObject>> purchaseObjs;
    std::vector<engine::Ref<engine::GameObject>> inGameObjs;

    static void Reflect(engine::TypeBuilder<GameStateManager>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static GameStateManager* Instance();
    // The machine's callback view, or null without a manager.
    static DRAV::IStateMateAccess<GameState>* stateAccess();
    static GameState State();
    static bool inAction() { return State() == GameState::Action; }
    // Asks for a switch; a refused one (or no manager) is ignored. True when it switched.
    static bool RequestSwitch(GameState gs);

    static void ResetForTests();

private:
    static inline engine::Ref<GameStateManager> instance;
};
