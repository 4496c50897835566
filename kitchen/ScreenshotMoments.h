// ScreenshotMoments: pictures of a scene's moments for the screenshot folder (--screenshots):
// a while after the scene starts, when the peel passes a quarter, half ("mid") and 90 %, the kitchen's moments (produce
// arriving on the board, a cut part falling, a group split, the plate mid-decoration, the coin
// burst in flight), the first peel strip landing in the bin and the bin holding several, and
// once the completion panel has settled. Does nothing without a screenshot folder. "{level}" in `name` becomes the
// level number in two digits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class ScreenshotMoments : public engine::Component {
    PP_COMPONENT(ScreenshotMoments, engine::Component)

    std::string name = "level{level}";
    float startDelay = 1.0f;                      // seconds after start; below 0: no picture
    bool midPeel = true;                          // pictures at a quarter, half and 90 % of the peel
    bool kitchen = true;                          // the kitchen's moments, where the level has them
    bool bin = true;                              // the first strip landing in the bin, and several there
    engine::Ref<engine::GameObject> completionPanel; // a picture once it has shown a while
    float completionDelay = 1.0f;                 // seconds the panel shows first

    // `name` with its level placeholder filled ("level{level}" -> "level03").
    std::string FileStem() const;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ScreenshotMoments>& t);

private:
    void Take(const char* moment);
    void BinMoments(float now);
    void KitchenMoments(float now);
    // Takes `moment` once, `delay` seconds after `happened` first holds.
    void Once(const char* moment, bool happened, float delay, float now);

    std::string stem_; // taken at start: completing a level advances the level number
    float startedAt_ = 0.0f;
    float panelSince_ = -1.0f;
    bool startTaken_ = false, midTaken_ = false, completionTaken_ = false;
    struct Pending {
        std::string moment;
        float since = -1.0f; // when it first happened, -1 while it has not
        bool taken = false;
    };
    std::vector<Pending> kitchenMoments_;
};
