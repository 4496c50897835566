// PlaygroundAction: what one button of the playground scene does when clicked (the Button on
// the same object): "currency" changes a balance of the game's store through
// Currency.Transaction, "coin" changes a balance of cointest's store, "bar" raises or lowers a
// bar (0 to 100), "state" asks the screen states for a switch, "roll" draws from the weighted
// picker. A demonstration aid: it calls the components only through their public operations.
#pragma once

#include "economy/CurrencyType.h"
#include "shell/GameStateManager.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

class BarUI;
class PlaygroundBoard;

class PlaygroundAction final : public engine::Component {
    PP_COMPONENT(PlaygroundAction, engine::Component)

    std::string action;
    CurrencyType currency = CurrencyType::CASH;
    std::int32_t coin = 0; // cointest's Coin0 or Coin1
    float amount = 0.0f;
    engine::Ref<BarUI> bar;
    GameState state = GameState::Init;
    engine::Ref<PlaygroundBoard> board;

    static void Reflect(engine::TypeBuilder<PlaygroundAction>& t);

    void Start() override;
    void OnDestroy() override;
    void Click();

private:
    engine::Subscription click_;
};
