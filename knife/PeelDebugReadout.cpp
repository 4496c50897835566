// The sandbox's developer readout.
#include "knife/PeelDebugReadout.h"

#include "peeling/MeshPeeler.h"
#include "peeling/TrashManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <iterator>

PP_DEFINE_TYPE(PeelDebugReadout)

void PeelDebugReadout::Reflect(engine::TypeBuilder<PeelDebugReadout>& t) {
    t.Field<&PeelDebugReadout::text>("text").Field<&PeelDebugReadout::refreshInterval>("refreshInterval");
}

void PeelDebugReadout::Format(std::string& line, float framesPerSecond, int stripsThrown, float longestPeel) {
    // Clearing first matters because format_to appends: without it each refresh would add to the
    // old line.
    line.clear();
    fmt::format_to(std::back_inserter(line), "{0:.0f} fps   strips {1}   longest {2:.1f}", framesPerSecond,
                   stripsThrown, longestPeel);
}

void PeelDebugReadout::Update() {
    // Real time, so that the figure is the machine's, not the fixed step's.
    elapsed_ += engine::Time::unscaledDeltaTime();
    ++frames_;
    // Without a text both counters keep growing, so the first refresh after one is set averages
    // over the whole wait.
    if (elapsed_ < refreshInterval || !text) return;
    const TrashManager* bin = TrashManager::instance.get();
    const MeshPeeler* peeler = MeshPeeler::instance.get();
    // The rate is the mean over the interval: 15 frames in 0.25 s show 60 fps. A missing bin or
    // peeler shows as 0.
    Format(text->text, static_cast<float>(frames_) / elapsed_, bin ? bin->thrownCount : 0,
           peeler ? peeler->_highestPeelLength : 0.0f);
    elapsed_ = 0.0f;
    frames_ = 0;
}
