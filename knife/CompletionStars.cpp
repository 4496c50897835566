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
        .Field<&CompletionStars::dimColor>("dimColor");
}

void CompletionStars::Show(int earned) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get();
        if (!star) continue;
        const bool lit = static_cast<int>(i) < earned;
        star->color = lit ? litColor : dimColor;
        if (lit) engine::Tween::Pulse(star->transform(), 1.15f, 0.12f);
    }
}

void CompletionStars::OnEnable() {
    // Without a peel stage the card shows every star, as the timer counts before it starts.
    const PeelGameManager* stage = PeelGameManager::instance.get();
    Show(stage ? stage->timingStars() : 3);
    if (stage && verdict) verdict->text = stage->timeString();
}
