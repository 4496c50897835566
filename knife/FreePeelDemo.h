// FreePeelDemo: the free-peel scene's readout (pieces made, chains dropped, skin left) and, in
// an autoplay run, its finger: horizontal strokes across the fruit as it shows on the screen,
// from the top down, the finger lifted after each one so that every chain drops; once all
// are done and the last chain has fallen it ends the run. It plays only through pointer
// events (DemoFinger).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>

namespace engine {
class Camera;
class Text;
class Transform;
} // namespace engine

class PeelController;

class FreePeelDemo final : public engine::Component {
    PP_COMPONENT(FreePeelDemo, engine::Component)

    engine::Ref<PeelController> peeler;
    engine::Ref<engine::Text> readout;
    engine::Ref<engine::Transform> fruit;
    float fruitRadius = 0.5f; // world units, for the strokes' reach
    std::int32_t strokes = 9;
    float strokeSpeed = 14.0f; // pixels per frame
    float lingerSeconds = 2.0f;

    static void Reflect(engine::TypeBuilder<FreePeelDemo>& t);

    void Update() override;

    // The share of the skin texture not yet erased.
    float SkinLeft() const;

private:
    void Play();
    int stroke_ = 0;
    std::optional<float> x_; // the finger's x while a stroke is under way
    float doneAt_ = -1.0f;
};
