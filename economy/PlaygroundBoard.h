// PlaygroundBoard: the playground scene's readouts (the screen state, the rows of a CSV
// resource, a running histogram of the weighted picker's draws) and, in an autoplay run, its
// finger: it taps every button of the scene in turn, then swipes and drags over the board,
// and ends the run. It plays only through pointer events (DemoFinger).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace DRAV {
class ChanceKeeper;
}

class PlaygroundBoard final : public engine::Component {
    PP_COMPONENT(PlaygroundBoard, engine::Component)

    engine::Ref<engine::Text> stateText;
    engine::Ref<engine::Text> csvText;
    std::string csvPath;
    engine::Ref<engine::Text> histogramText;
    engine::Ref<DRAV::ChanceKeeper> keeper;
    std::int32_t rollsPerPress = 10;
    // Where the autoplay finger swipes and drags (screen fractions of the board's area).
    engine::Vector2 boardCentre{0.5f, 0.8f};

    static void Reflect(engine::TypeBuilder<PlaygroundBoard>& t);

    void Start() override;
    void Update() override;

    // rollsPerPress draws, added to the histogram.
    void Roll();
    const std::map<std::string, int>& histogram() const { return histogram_; }
    int taps() const { return taps_; }

private:
    void ShowHistogram();
    void Play();
    // One step of the finger's script: false once it is done.
    bool Script(double now, std::size_t step);

    std::map<std::string, int> histogram_;
    int draws_ = 0;
    std::vector<engine::Ref<engine::Button>> buttons_;
    std::size_t step_ = 0;
    double nextAt_ = -1.0;
    int taps_ = 0;
};
