// CompletionStars: the stars on the level's completion card. When the card shows, the stars
// the peel earned stay lit and the others dim, from the peel stage's timing, and the verdict
// ("Excellent!", "Awesome!", "Great!") is written under them.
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

    // Lights the first `earned` stars and dims the rest.
    void Show(int earned);

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<CompletionStars>& t);
};
