// PeelSandbox: the director of the peel sandbox scene. The scene holds several fruits, all
// inactive in the file; the sandbox wakes the one asked for (by the command line, or the next
// one after the switch key, which reloads the scene) and, when a screenshot folder is set,
// takes a picture as the peel passes 25, 50 and 90 percent, as the first strip lands in the bin
// and once several lie there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class PeelSandbox : public engine::Component {
    PP_COMPONENT(PeelSandbox, engine::Component)

    static inline engine::Ref<PeelSandbox> instance;

    // -- Authored ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> fruits; // by object name, the first is the default

    // -- Run time ----------------------------------------------------------------------------
    bool fruitFound = false;   // the requested fruit is in `fruits` (an empty request finds the first)
    std::string activeFruit;   // the name of the fruit awake in this scene

    static constexpr float SHOT_PROGRESS[] = {0.25f, 0.5f, 0.9f};

    // The fruit that the next sandbox to wake shows; empty: its first.
    static void RequestFruit(std::string name);
    static const std::string& requestedFruit() { return requested_; }
    static void ResetForTests() { requested_.clear(); }

    // Share of the peel done: the peeler's progress over the fruit's target; 0 without them.
    static float Progress();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PeelSandbox>& t);

private:
    void SwitchToNextFruit();
    void TakeDueScreenshots();
    void TakeBinScreenshots();

    std::size_t nextShot_ = 0;
    bool binShot_ = false, pileShot_ = false;
    float pileSince_ = -1.0f; // when the pile's strips had landed
    static inline std::string requested_;
};
