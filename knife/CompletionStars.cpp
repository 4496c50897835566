// The completion card's stars.
#include "knife/CompletionStars.h"

#include "knife/PeelGameManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

PP_DEFINE_TYPE(CompletionStars)

void CompletionStars::Reflect(engine::TypeBuilder<CompletionStars>& t) {
    t.Field<&CompletionStars::stars>("stars")
        .Field<&CompletionStars::verdict>("verdict")
        .Field<&CompletionStars::litColor>("litColor")
        .Field<&CompletionStars::dimColor>("dimColor")
        .Field<&CompletionStars::popDelay>("popDelay")
        .Field<&CompletionStars::popInterval>("popInterval")
        .Field<&CompletionStars::popDuration>("popDuration");
}

float CompletionStars::PopStart(std::size_t index) const {
    return popDelay + static_cast<float>(index) * popInterval;
}

void CompletionStars::Show(int earned) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get();
        if (!star) continue;
        const bool lit = static_cast<int>(i) < earned;
        star->color = lit ? litColor : dimColor;
        // Bound to the star's object: a card hidden again (or a scene change) stops the pop.
        engine::Transform* shape = star->transform();
        engine::Tween::Kill(star->gameObject());
        shape->SetLocalScale(engine::Vector3(0.0f, 0.0f, 1.0f));
        engine::Tween::Scale(shape, engine::Vector3(1.0f), popDuration)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(PopStart(i));
    }
}

void CompletionStars::OnEnable() {
    // Without a peel stage the card shows every star, as the timer counts before it starts.
    const PeelGameManager* stage = PeelGameManager::instance.get();
    Show(stage ? stage->timingStars() : 3);
    if (stage && verdict) verdict->text = stage->timeString();
}
