// The peel sandbox's fruit choice and progress pictures.
#include "knife/PeelSandbox.h"

#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

// Awake picks one fruit from the list by the static request and switches the others off; after
// that, Update either handles the switch key or takes the pictures that are due. The request
// outlives the scene, so a switch stores the next name, reloads the scene and lets the new
// sandbox's Awake read it. Picture counters and flags belong to the instance and start afresh
// after a reload.
PP_DEFINE_TYPE(PeelSandbox)

void PeelSandbox::Reflect(engine::TypeBuilder<PeelSandbox>& t) {
    t.Field<&PeelSandbox::fruits>("fruits");
}

void PeelSandbox::RequestFruit(std::string name) { requested_ = std::move(name); }

float PeelSandbox::Progress() {
    const MeshPeeler* peeler = MeshPeeler::instance.get();
    const PeelableController* peelable = PeelableController::instance.get();
    // The negated test also turns a NaN target into 0, along with zero and negative ones. Progress
    // 30 of target 120 gives 0.25; nothing caps the result at 1.
    if (!peeler || !peelable || !(peelable->targetCount > 0.0f)) return 0.0f;
    return peeler->currentProgress / peelable->targetCount;
}

void PeelSandbox::Awake() {
    instance = this;
    engine::GameObject* chosen = nullptr;
    for (const engine::Ref<engine::GameObject>& fruit : fruits) {
        if (!fruit) continue;
        // With an empty request the first non-null fruit stays chosen. A named request has no
        // early exit, so among equal names the last one wins.
        if (requested_.empty() ? chosen == nullptr : fruit->name == requested_) chosen = fruit.get();
    }
    fruitFound = chosen != nullptr;
    if (!chosen) {
        std::string names;
        for (const engine::Ref<engine::GameObject>& fruit : fruits)
            if (fruit) names += (names.empty() ? "" : ", ") + fruit->name;
        engine::Log::Error("No fruit named '{0}' in the sandbox (it has: {1})", requested_, names);
        return;
    }
    // Only the chosen fruit may wake: each peelable claims the scene's single instance.
    for (const engine::Ref<engine::GameObject>& fruit : fruits)
        if (fruit && fruit.get() != chosen) fruit->SetActive(false);
    chosen->SetActive(true);
    activeFruit = chosen->name;
    engine::Log::Info("Sandbox fruit: {0}", activeFruit);
}

void PeelSandbox::OnDestroy() {
    // Clears the reference only while it still points here, so a sandbox that woke later keeps its
    // claim.
    if (instance.get() == this) instance = nullptr;
}

void PeelSandbox::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F)) {
        SwitchToNextFruit();
        return;
    }
    TakeDueScreenshots();
    TakeBinScreenshots();
}

void PeelSandbox::SwitchToNextFruit() {
    std::size_t current = 0;
    for (std::size_t i = 0; i < fruits.size(); ++i)
        if (fruits[i] && fruits[i]->name == activeFruit) current = i;
    // Null entries are skipped and the index wraps: with three fruits and current 2, step 1 gives
    // 0. The last step returns to the current fruit, so a lone fruit reloads itself; an empty list
    // does nothing.
    for (std::size_t step = 1; step <= fruits.size(); ++step) {
        const engine::Ref<engine::GameObject>& next = fruits[(current + step) % fruits.size()];
        if (!next) continue;
        RequestFruit(next->name);
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
        return;
    }
}

void PeelSandbox::TakeDueScreenshots() {
    if (engine::ScreenCapture::screenshotFolder().empty()) return;
    const float progress = Progress();
    // A loop, because one frame may pass several marks: a jump from 0.2 to 0.6 takes both the 25
    // and the 50 picture.
    while (nextShot_ < std::size(SHOT_PROGRESS) && progress >= SHOT_PROGRESS[nextShot_]) {
        const int percent = static_cast<int>(std::lround(SHOT_PROGRESS[nextShot_] * 100.0f));
        engine::ScreenCapture::CaptureScreenshot(fmt::format("{0}_{1:02}.png", activeFruit, percent));
        ++nextShot_;
    }
}

void PeelSandbox::TakeBinScreenshots() {
    if (engine::ScreenCapture::screenshotFolder().empty()) return;
    const TrashManager* bin = TrashManager::instance.get();
    const int landed = bin ? bin->landedCount : 0;
    const float now = engine::Time::time();
    if (!binShot_ && landed >= 1) {
        binShot_ = true;
        engine::ScreenCapture::CaptureScreenshot(fmt::format("{0}_bin.png", activeFruit));
    }
    // A fruit peeled in fewer strips shows the pile it made as the peel completes.
    const bool pile = landed >= TrashManager::PILE_STRIPS || (landed >= 1 && Progress() >= 1.0f);
    // Stamped once, on the first frame that counts as a pile; the negative start value means not
    // yet. The picture waits PILE_SECONDS from this stamp.
    if (pileSince_ < 0.0f && pile) pileSince_ = now;
    if (!pileShot_ && pileSince_ >= 0.0f && now - pileSince_ >= TrashManager::PILE_SECONDS) {
        pileShot_ = true;
        engine::ScreenCapture::CaptureScreenshot(fmt::format("{0}_bin_pile.png", activeFruit));
    }
}
