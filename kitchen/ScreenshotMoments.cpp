// The scene's moment pictures.
#include "kitchen/ScreenshotMoments.h"

#include "kitchen/ActionManager.h"
#include "kitchen/Actions.h"
#include "kitchen/LevelManager.h"
#include "kitchen/Plate.h"
#include "kitchen/Slicer.h"
#include "knife/PeelSandbox.h"
#include "peeling/TrashManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/platform/ScreenCapture.h"

#include <fmt/format.h>

#include <algorithm>

// Polls the scene each frame and saves one picture per moment, without the observed objects
// knowing about it. Update checks the start delay, the peel, the bin, the kitchen and the
// completion panel in turn. The start, mid and completion pictures have flags of their own; the
// other moments go through Once, which keeps a record per moment name in one shared list. All of
// them end in Take, which relies on the file stem fixed in Start.
PP_DEFINE_TYPE(ScreenshotMoments)

void ScreenshotMoments::Reflect(engine::TypeBuilder<ScreenshotMoments>& t) {
    t.Field<&ScreenshotMoments::name>("name")
        .Field<&ScreenshotMoments::startDelay>("startDelay")
        .Field<&ScreenshotMoments::midPeel>("midPeel")
        .Field<&ScreenshotMoments::kitchen>("kitchen")
        .Field<&ScreenshotMoments::bin>("bin")
        .Field<&ScreenshotMoments::completionPanel>("completionPanel")
        .Field<&ScreenshotMoments::completionDelay>("completionDelay");
}

std::string ScreenshotMoments::FileStem() const {
    std::string stem = name;
    const std::string placeholder = "{level}";
    // Only the first placeholder is replaced, and a name without one is used as it stands.
    if (const auto at = stem.find(placeholder); at != std::string::npos)
        stem.replace(at, placeholder.size(), fmt::format("{0:02}", LevelManager::CurrentLevel()));
    return stem;
}

void ScreenshotMoments::Start() {
    startedAt_ = engine::Time::time();
    stem_ = FileStem();
}

void ScreenshotMoments::Update() {
    // Leaves before any timer or flag changes, so without a folder no moment is recorded as seen
    // or taken.
    if (engine::ScreenCapture::screenshotFolder().empty()) return;
    const float now = engine::Time::time();
    if (!startTaken_ && startDelay >= 0.0f && now - startedAt_ >= startDelay) {
        startTaken_ = true;
        Take("start");
    }
    if (midPeel) {
        const float progress = PeelSandbox::Progress();
        // The three peel thresholds are tested separately, so a jump from 0.2 to 0.95 within one
        // frame requests all three pictures in that frame.
        Once("peel25", progress >= 0.25f, 0.0f, now);
        if (!midTaken_ && progress >= 0.5f) {
            midTaken_ = true;
            Take("mid");
        }
        Once("peel90", progress >= 0.9f, 0.0f, now);
    }
    if (bin) BinMoments(now);
    if (kitchen) KitchenMoments(now);
    if (completionPanel && !completionTaken_) {
        if (!completionPanel->activeInHierarchy()) {
            // Hiding the panel restarts the wait: it has to be seen active for the whole delay
            // without a break. The first active frame only notes the time, so even a delay of 0
            // takes the picture a frame later.
            panelSince_ = -1.0f;
        } else if (panelSince_ < 0.0f) {
            panelSince_ = now;
        } else if (now - panelSince_ >= completionDelay) {
            completionTaken_ = true;
            Take("complete");
        }
    }
}

void ScreenshotMoments::BinMoments(float now) {
    const TrashManager* trash = TrashManager::instance.get();
    const int landed = trash ? trash->landedCount : 0;
    Once("bin", landed >= 1, 0.0f, now);
    // A fruit peeled in fewer strips shows the pile it made as the peel completes, while the
    // bin is still in view.
    const bool pile = landed >= TrashManager::PILE_STRIPS || (landed >= 1 && PeelSandbox::Progress() >= 1.0f);
    // The delay runs from the moment the pile first qualifies and is not restarted if the
    // condition later stops holding.
    Once("bin_pile", pile, TrashManager::PILE_SECONDS, now);
}

void ScreenshotMoments::KitchenMoments(float now) {
    const LevelManager* level = LevelManager::Instance.get();
    const ActionManager* actions = level ? level->actionManager.get() : nullptr;
    const Actions* script = actions ? actions->Script() : nullptr;
    // A level may lack any link of this chain; its kitchen moments then stay unrecorded and can
    // still happen later.
    if (!script) return;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // an operation counts if its name begins with Cut.
    const bool onBoard = std::any_of(actions->actionsRun.begin(), actions->actionsRun.end(),
                                     [](const std::string& op) { return op.rfind("Cut", 0) == 0; });
    const Slicer* knife = script->knife.get();
    const Plate* plate = script->plate.get();
    // The delays catch each moment in motion: produce half way in, a part in the air, halves
    // drifting apart, the second zone glowing over a full first one, coins half way up.
    Once("board", onBoard, 0.9f, now);
    Once("slice", knife && knife->strokes >= 2, 0.15f, now);
    Once("split", knife && knife->splitProgress >= 0.95f, 0.0f, now);
    // The index reaches 1 when the first zone is full, which is also when the second one starts.
    Once("plate", plate && plate->activePlateZoneIndex >= 1, 0.8f, now);
    Once("coins", plate && plate->filled(), 0.7f, now);
}

void ScreenshotMoments::Once(const char* moment, bool happened, float delay, float now) {
    // Records are found by name and shared by the peel, bin and kitchen moments, so two moments
    // with the same name would count as one.
    auto it = std::find_if(kitchenMoments_.begin(), kitchenMoments_.end(),
                           [moment](const Pending& p) { return p.moment == moment; });
    // The iterator is taken from the insertion because growing the vector may invalidate the
    // earlier one. The new record starts with since at -1 and not taken.
    if (it == kitchenMoments_.end()) it = kitchenMoments_.insert(kitchenMoments_.end(), Pending{moment});
    if (it->taken) return;
    if (it->since < 0.0f) {
        if (!happened) return;
        // Execution falls through to the delay test, so a delay of 0 takes the picture in this
        // same frame. With 0.9 and a start at 12.0, it comes in the first frame at or after 12.9.
        it->since = now;
    }
    if (now - it->since < delay) return;
    it->taken = true;
    Take(moment);
}

void ScreenshotMoments::Take(const char* moment) {
    // For level 3 and the default name, the start picture becomes level03_start.png.
    engine::ScreenCapture::CaptureScreenshot(fmt::format("{0}_{1}.png", stem_, moment));
}
