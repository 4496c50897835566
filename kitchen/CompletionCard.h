// CompletionCard: the entrance of the level's completion card. When the panel shows, the card
// grows from `fromScale` to its size with an ease-out-back (a little past, then back to 1) and
// its graphics fade in, the confetti bursts again behind it, the coins the level paid are
// written on it, and whatever must not show or move under the card is put away. The parts in
// `scaled` share the card's centre, so that they move as one piece while they grow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
class Text;
} // namespace engine

class CompletionCard : public engine::Component {
    PP_COMPONENT(CompletionCard, engine::Component)

    std::vector<engine::Ref<engine::GameObject>> scaled; // grown together about the card's centre
    std::vector<engine::Ref<engine::GameObject>> faded;  // every graphic under these fades in
    // Deactivated, with their tweens stopped, when the card shows: the peel's readouts and the
    // prompt that would peek out or keep pulsing under it.
    std::vector<engine::Ref<engine::GameObject>> hideOnShow;
    engine::Ref<engine::ParticleSystem> confetti; // played again as the card comes
    engine::Ref<engine::Text> coinsText;          // the coins this level paid
    std::string coinsFormat = "+{0}";
    float duration = 0.45f;     // seconds of the growth
    float fadeDuration = 0.25f; // seconds of the fade
    float fromScale = 0.6f;

    // The card's scale `seconds` after it started to show (1 from `duration` on).
    float ScaleAt(float seconds) const;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<CompletionCard>& t);

private:
    void Grow();
    void FadeIn();
    void ShowCoins();
};
