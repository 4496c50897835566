// PeelLengthDataGenerator: the peel length readout. While a strip is being cut it releases
// small floating markers at a steady rate, which fly to the best-length display; when a
// continuous peel ends with a new best length, it flies a text with that length to the
// display and updates the display when the text arrives. One per scene, reached through `instance`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class PeelLengthDataGenerator : public engine::Component {
    PP_COMPONENT(PeelLengthDataGenerator, engine::Component)

    static inline engine::Ref<PeelLengthDataGenerator> instance;

    engine::Ref<engine::GameObject> plus1Prefab;     // the marker template (pooled)
    float generationRate = 3.0f;                     // markers per second
    engine::Ref<engine::Transform> positioningTrans; // where markers and texts appear
    float touchTime = 0.0f; // run time: time gathered toward the next marker, seconds
    engine::Ref<engine::GameObject> finalValueObject; // the flying length text template (pooled)
    engine::Ref<engine::RectTransform> target;        // where the text flies to
    engine::Ref<engine::Text> targetText;             // the best-length display

    // Flies "<whole length> In." from positioningTrans to target over tSpan seconds of game
    // time; at the end writes the display if freshLength beats previousLenth. Start it with
    // StartRoutine on this component.
    engine::Routine Flier(float tSpan, float previousLenth, float freshLength);
    // Starts Flier(1, previousLenth, freshLength) for a new best length.
    void OnPeelCompleted(float previousLenth, float freshLength);

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<PeelLengthDataGenerator>& t);

private:
    void ReleaseMarker();
};
