/*
 * Animates a fill bar and its label towards a value. LoadValue is the entry point: a rise sets up
 * a linear run that the Animate routine advances frame by frame through CatchUp, while a drop or
 * an instant load jumps straight to the end and stops the routine. They share the value, time and
 * routine fields, so a rise loaded during a run redirects it instead of starting a second routine.
 */
#include "economy/BarUI.h"

#include "drav/Centralizer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

PP_DEFINE_TYPE(BarUI)

void BarUI::Reflect(engine::TypeBuilder<BarUI>& t) {
    t.Field<&BarUI::perCentPerSec>("perCentPerSec")
        .Field<&BarUI::textUpdateInterval>("textUpdateInterval")
        .Field<&BarUI::textStyle>("textStyle")
        .Field<&BarUI::fillMethod>("fillMethod")
        .Field<&BarUI::fillOrigin>("fillOrigin")
        .Field<&BarUI::barImage>("barImage")
        .Field<&BarUI::barText>("barText");
}

void BarUI::Start() {
    if (engine::Image* image = barImage.get()) {
        image->imageType = engine::ImageType::Filled;
        image->fillMethod = static_cast<engine::FillMethod>(fillMethod);
        image->fillOrigin = fillOrigin;
    }
    if (engine::Text* text = barText.get()) barTextObj = text->gameObject();
}

std::string BarUI::ShortestText(float value) { return fmt::format("{}", value); }

void BarUI::SetFill(float fraction) {
    // A bar whose maximum is 0 (or not a number) shows empty rather than a NaN fill.
    if (!std::isfinite(fraction)) fraction = 0.0f;
    if (engine::Image* image = barImage.get()) image->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
}

// Brings a running animation up to `now`.
void BarUI::CatchUp(float now) {
    // Starting at 10 with a span of 2, now = 10.5 gives f = 0.25, so a run from 20 to 60 shows 30.
    // A span of zero counts as finished, which avoids the division.
    const float f = timeSpan > 0.0f ? std::clamp((now - startTime) / timeSpan, 0.0f, 1.0f) : 1.0f;
    valueVisible = valueInitial + (valueTarget - valueInitial) * f;
    SetFill(valueVisible / valueMax);
    if (now > lastTextUpdateTime + textUpdateInterval) {
        UpdateText(valueVisible, valueMax, rounding_);
        lastTextUpdateTime = now;
    }
}

void BarUI::LoadValue(float targetValue, float maxValue, bool instant, bool textRounding,
                      std::function<void()> onExpectedToBeDone) {
    if (!barTextObj && barText) barTextObj = barText->gameObject();
    rounding_ = textRounding;
    const float now = engine::Time::time();
    if (!instant && targetValue >= valueVisible) {
        // Brings valueVisible up to the present first, so the new run starts from where the old
        // one has got to.
        if (valueVisible < valueTarget) CatchUp(now);
        valueInitial = valueVisible;
        valueTarget = targetValue;
        valueMax = maxValue;
        // The speed is in percent of the maximum: going from 20 to 50 out of 100 at 30 per second
        // takes (0.5 - 0.2) * 100 / 30 = 1 second.
        timeSpan = (targetValue / maxValue - valueVisible / maxValue) * 100.0f / perCentPerSec;
        startTime = now;
        // A time far in the past makes the first CatchUp write the text without waiting for
        // textUpdateInterval.
        lastTextUpdateTime = -100000.0f;
        if (onExpectedToBeDone) DRAV::Centralizer::Add_DelayedMonoAct(this, std::move(onExpectedToBeDone), timeSpan + 0.01f, false);
        if (!runningRoutine) {
            // The first step runs inside StartRoutine and may already end the animation.
            animating_ = true;
            const engine::RoutineHandle started = StartRoutine(Animate());
            if (animating_) runningRoutine = started;
        }
        return;
    }
    valueTarget = targetValue;
    valueMax = maxValue;
    SetFill(targetValue / maxValue);
    UpdateText(targetValue, maxValue, textRounding);
    valueVisible = targetValue;
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = {};
    animating_ = false;
    if (onExpectedToBeDone) onExpectedToBeDone();
}

engine::Routine BarUI::Animate() {
    while (engine::Time::time() < startTime + timeSpan) {
        CatchUp(engine::Time::time());
        co_await engine::NextFrame();
    }
    // The last CatchUp may stop short of the target and skip the text, so the exact end state is
    // written here. Clearing the handle lets the next rise start a new routine.
    valueVisible = valueTarget;
    SetFill(valueTarget / valueMax);
    UpdateText(valueVisible, valueMax, rounding_);
    runningRoutine = {};
    animating_ = false;
}

void BarUI::UpdateText(float visibleProgress, float maxProgress, bool rounding) {
    if (rounding) {
        // Halves go to the even number under the default rounding mode, so 12.5 shows as 12.
        visibleProgress = std::nearbyint(visibleProgress);
        maxProgress = std::nearbyint(maxProgress);
    }
    engine::GameObject* object = barTextObj.get();
    engine::Text* text = barText.get();
    switch (textStyle) {
    case BarTextStyle::RATIO:
        if (object && !object->activeSelf()) object->SetActive(true);
        if (text) text->text = ShortestText(visibleProgress) + "/" + ShortestText(maxProgress);
        return;
    case BarTextStyle::NUMBER:
        if (object && !object->activeSelf()) object->SetActive(true);
        if (text) text->text = ShortestText(visibleProgress);
        return;
    case BarTextStyle::NONE:
        if (object && object->activeSelf()) object->SetActive(false);
        return;
    }
    // Reached only when textStyle holds a value other than the three handled above.
    throw std::logic_error("Undefined style");
}
