// BarUI: a value against a maximum as a filled bar. Increases are animated at perCentPerSec
// percent of the full bar per second (game time); decreases and instant loads are shown at
// once. An optional text shows the value (NUMBER) or value/maximum (RATIO) in the shortest
// decimal form, at most every textUpdateInterval seconds while animating.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

class BarUI final : public engine::Component {
    PP_COMPONENT(BarUI, engine::Component)

    enum class BarTextStyle : std::int32_t { NONE = 0, NUMBER = 1, RATIO = 2 };

    float perCentPerSec = 100.0f;
    float textUpdateInterval = 0.1f;
    BarTextStyle textStyle = BarTextStyle::NONE;
    std::int32_t fillMethod = 0; // the engine's FillMethod (0 horizontal)
    std::int32_t fillOrigin = 0;
    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Text> barText;
    engine::Ref<engine::GameObject> barTextObj;
    engine::RoutineHandle runningRoutine;
    float valueInitial = 0.0f;
    float lastTextUpdateTime = 0.0f;
    float valueVisible = 0.0f;
    float valueTarget = 0.0f;
    float valueMax = 1.0f;
    float timeSpan = 0.0f;
    float startTime = 0.0f;

    static void Reflect(engine::TypeBuilder<BarUI>& t);

    void Start() override;

    // Shows targetValue of maxValue, animated (an increase, not instant) or at once, and calls
    // onExpectedToBeDone when the bar is expected to be there (through DRAV's Centralizer,
    // owned by this bar, when animated; at once otherwise).
    void LoadValue(float targetValue, float maxValue, bool instant, bool textRounding,
                   std::function<void()> onExpectedToBeDone = {});
    // Writes the text in textStyle; a style outside the enumeration throws "Undefined style".
    void UpdateText(float visibleProgress, float maxProgress, bool rounding);

    // The text of a number in its shortest decimal form ("50", "49.5").
    static std::string ShortestText(float value);

private:
    engine::Routine Animate();
    void CatchUp(float now);
    void SetFill(float fraction);
    bool rounding_ = false;
    bool animating_ = false;
};
