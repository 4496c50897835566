// The completion card's entrance.
#include "kitchen/CompletionCard.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "kitchen/LevelManager.h"

#include <fmt/format.h>

// Plays the card's entrance each time the component is enabled: other objects are hidden, the
// parts grow and fade in by tween, the coin total is written and the confetti starts. The total is
// read once at that moment, so coins paid later do not change the text. ScaleAt and the growth
// tween share EntranceScale and so follow the same curve.
PP_DEFINE_TYPE(CompletionCard)

namespace {

float EntranceScale(float fromScale, float duration, float seconds) {
    // A duration of zero or less counts as finished, which avoids the division and gives the final
    // scale.
    const float t = duration > 0.0f ? engine::Clamp01(seconds / duration) : 1.0f;
    // OutBack passes 1 before settling, so the part briefly exceeds full size: from 0.5, an eased
    // value of 1.1 gives 0.5 + 0.5 * 1.1 = 1.05.
    return fromScale + (1.0f - fromScale) * engine::EvaluateEase(engine::Ease::OutBack, t);
}

} // namespace

void CompletionCard::Reflect(engine::TypeBuilder<CompletionCard>& t) {
    t.Field<&CompletionCard::scaled>("scaled")
        .Field<&CompletionCard::faded>("faded")
        .Field<&CompletionCard::hideOnShow>("hideOnShow")
        .Field<&CompletionCard::confetti>("confetti")
        .Field<&CompletionCard::coinsText>("coinsText")
        .Field<&CompletionCard::coinsFormat>("coinsFormat")
        .Field<&CompletionCard::duration>("duration")
        .Field<&CompletionCard::fadeDuration>("fadeDuration")
        .Field<&CompletionCard::fromScale>("fromScale");
}

float CompletionCard::ScaleAt(float seconds) const {
    return EntranceScale(fromScale, duration, seconds);
}

void CompletionCard::OnEnable() {
    for (const auto& object : hideOnShow) {
        if (!object) continue;
        engine::Tween::Kill(object.get());
        object->SetActive(false);
    }
    Grow();
    FadeIn();
    ShowCoins();
    if (confetti) {
        confetti->gameObject()->SetActive(true);
        confetti->Play();
    }
}

void CompletionCard::Grow() {
    for (const auto& object : scaled) {
        if (!object) continue;
        engine::Transform* part = object->transform();
        // Ends a growth still running from an earlier enable, so that two tweens do not drive the
        // same scale.
        engine::Tween::Kill(object.get());
        part->SetLocalScale(engine::Vector3(fromScale, fromScale, 1.0f));
        // A value tween through the entrance curve, bound to the part (it ends with the part).
        engine::Tween::Value(object.get(), 0.0f, duration, duration,
                             [part, from = fromScale, length = duration](float s) {
                                 // The tween counts from 0 to the duration over that same time, so
                                 // s is the elapsed seconds and the easing comes from
                                 // EntranceScale.
                                 const float scale = EntranceScale(from, length, s);
                                 part->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
                             });
    }
}

void CompletionCard::FadeIn() {
    std::vector<engine::Graphic*> graphics;
    for (const auto& object : faded)
        if (object) object->GetComponentsInChildren(graphics, true);
    for (engine::Graphic* graphic : graphics) {
        // The tint's alpha, not the colour: the card's own colours (lit and dim stars) stay.
        graphic->CrossFadeAlpha(0.0f, 0.0f);
        // Must follow the zero-length fade above, which makes the graphic transparent first.
        graphic->CrossFadeAlpha(1.0f, fadeDuration);
    }
}

void CompletionCard::ShowCoins() {
    if (!coinsText) return;
    const LevelManager* level = LevelManager::Instance.get();
    // The pattern is authored data, so fmt checks it only here, at run time; "+{}" with 1000 paid
    // gives "+1000".
    coinsText->text = fmt::format(fmt::runtime(coinsFormat), level ? level->coinsPaid : 0);
}
