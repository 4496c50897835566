// PeelDebugReadout: a small line for developers in the sandbox: frame rate, strips thrown into
// the bin and the longest continuous peel, refreshed a few times a second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

class PeelDebugReadout : public engine::Component {
    PP_COMPONENT(PeelDebugReadout, engine::Component)

    engine::Ref<engine::Text> text;
    float refreshInterval = 0.25f; // seconds of real time between refreshes

    // The line for a frame rate, a strip count and a length, written over `line` (whose
    // storage is reused: a refresh allocates nothing).
    static void Format(std::string& line, float framesPerSecond, int stripsThrown, float longestPeel);

    void Update() override;

    static void Reflect(engine::TypeBuilder<PeelDebugReadout>& t);

private:
    float elapsed_ = 0.0f;
    int frames_ = 0;
};
