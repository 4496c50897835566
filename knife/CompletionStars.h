// CompletionStars: the stars on the level's completion card. When the card shows, the stars
// the peel earned stay lit and the others dim, from the peel stage's timing, and the verdict
// ("Excellent!", "Awesome!", "Great!") is written under them. The stars pop in one by one,
// first to last, while the card settles: each grows from nothing to its size with an
// overshoot, `popDelay` + i * `popInterval` seconds after the card shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class CompletionStars : public engine::Component {
    PP_COMPONENT(CompletionStars, engine::Component)

    std::vector<engine::Ref<engine::Image>> stars; // first to last
    engine::Ref<engine::Text> verdict;             // optional
    engine::Color litColor{1.0f, 0.835f, 0.29f, 1.0f};
    engine::Color dimColor{0.55f, 0.5f, 0.45f, 0.45f};
    float popDelay = 0.3f;     // seconds from the card showing to the first star's pop
    float popInterval = 0.2f;  // seconds between two stars' pops
    float popDuration = 0.35f; // seconds of one pop

    // Lights the first `earned` stars, dims the rest, and pops them in from nothing in order.
    void Show(int earned);
    // When star `index` starts to grow, seconds after Show.
    float PopStart(std::size_t index) const;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<CompletionStars>& t);
};
