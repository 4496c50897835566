// PeelBot: the autoplay player of the peel. It plays only as a finger would: it adds pointer
// events (down, moves, up) to its own ScriptedInput, which it installs as the input source,
// and never calls the game's code. To decide where the finger goes it looks at what a player
// sees: the camera, the fruit's collider (ray casts) and the skin mesh (vertex positions, and
// the colour alpha that tells the skin left, 1 untouched to 0 peeled).
//
// Each frame (at the end of the frame, once the world has moved) it counts the skin left per
// ring of the fruit, lets its SweepPlanner choose the ring, puts the blade on that ring where
// it faces the camera, and moves the finger so that the cutting edge lands there. The fruit
// turns under the blade, so holding still on a ring peels it all round. Now and then, and
// whenever it jumps to a far ring, the finger lifts. When the peel is complete it lifts the
// finger. In a level it then holds a finger on the screen for the kitchen steps (slicing,
// splitting, self-decoration, plating), lifting it now and then as a player does, and when
// the level has ended it waits for the completion panel and taps the next-level button
// at the middle of its rect on screen (down, a tenth of a second, up), again if the panel is
// still up a while later; every scene load starts it afresh (fruit, measures, taps). Without
// a level driver (the peel sandbox) it lets the strips fall for a moment and asks the world
// to quit. While there is neither a fruit nor an ended level (the splash, a level's opening)
// it keeps its finger up and does nothing.
//
// Deterministic: it reads the fixed-step world and draws from its own seeded generator.
#pragma once

#include "app/autoplay/ConsentTap.h"

#include "app/autoplay/FingerStroke.h"
#include "app/autoplay/LiftSchedule.h"
#include "app/autoplay/SceneLevel.h"
#include "app/autoplay/SkinBands.h"
#include "app/autoplay/SweepPlanner.h"

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Camera;
class Mesh;
class Transform;
} // namespace engine

namespace app::autoplay {

// What the bot looks at of the fruit being peeled. Borrowed for one frame.
struct FruitView {
    const engine::Transform* skin = nullptr; // the skin object's transform (mesh space to world)
    const engine::Mesh* mesh = nullptr;      // the skin being peeled: positions, colour alpha
    float brushRadius = 0.07f;               // the blade's reach, mesh units
    std::uint32_t colliderMask = 0;          // layers of the fruit's collider
};

// The fruit of the running scene, or nullopt while there is none ready to peel.
using FruitLocator = std::function<std::optional<FruitView>()>;
// The share of the peel done (1: complete).
using ProgressReader = std::function<float()>;
// The level of the running scene, none without a level driver.
using LevelReader = std::function<std::optional<LevelView>()>;

// The scene's peelable fruit once its peeler is set up (PeelableController, MeshPeeler).
std::optional<FruitView> LocateSceneFruit();
// The scene's peel progress: the peeler's progress over the fruit's target.
float ScenePeelProgress();

class PeelBot {
public:
    struct Settings {
        double settleSeconds = 0.5; // after the fruit appears, before the first touch
        double lingerSeconds = 2.0; // after the peel is complete, before quitting (no level driver)
        double panelSettleSeconds = 1.5; // the completion card up and settled (its stars in), before the tap
        double tapHoldSeconds = 0.1;     // finger down to up
        double retapSeconds = 1.5;       // the panel still up this long after a tap: tap again
        // The kitchen hold: where the finger rests (a share of the screen's width and height,
        // from the bottom-left; clear of the interface bands) and how it holds and lifts.
        engine::Vector2 kitchenTouch{0.5f, 0.4f};
        LiftSchedule::Settings kitchenLifts{2.0, 4.5, 0.25, 0.6, 0.05};
    };

    PeelBot(engine::World& world, std::uint64_t seed, FruitLocator locate = LocateSceneFruit,
            ProgressReader progress = ScenePeelProgress);
    PeelBot(engine::World& world, std::uint64_t seed, FruitLocator locate, ProgressReader progress,
            Settings settings, LevelReader level = SceneLevel);
    // Gives the input source back (none) if the bot's is still installed.
    ~PeelBot();
    PeelBot(const PeelBot&) = delete;
    PeelBot& operator=(const PeelBot&) = delete;

    // Installs the bot's script as the input source and runs Tick at the end of every frame of
    // the world. The bot must outlive the frames the world runs after this.
    void Install();

    // One frame's decision; events added now reach the game at the next frame's input poll.
    void Tick();

    // The peel of the current scene is complete.
    bool complete() const { return complete_; }
    // Taps on the next-level button so far.
    int nextLevelTaps() const { return nextLevelTaps_; }
    const engine::ScriptedInput& input() const { return input_; }

private:
    // Measured once per skin mesh.
    struct FruitShape {
        const engine::Mesh* mesh = nullptr;
        engine::Vector3 centre{0.0f}; // mesh space, the middle of the skin's bounds
        float radius = 0.0f;          // world units, the largest half-extent
    };

    // The consent dialog is open: taps its main button (ConsentTap.cpp). False when it is shut.
    bool PressConsent(double now);
    // A new scene: nothing seen of it yet.
    void ForgetScene();
    // The level has ended: waits for the next-level button and taps it.
    void PressNext(const LevelView& level, double now);
    // The peel is done and the level goes on: a finger held on the screen, lifted now and then.
    void HoldForKitchen(double now);
    void Play(const FruitView& fruit, const engine::Camera& camera, double now, float seconds);
    // Counts the skin per ring and lets the planner choose where the blade goes.
    SweepPlanner::Aim ChooseRing(const FruitView& fruit, const engine::Camera& camera, float seconds);
    // Sets blade_ to the screen point of the fruit's surface at `polarAngle` on the camera's
    // side (none when it is behind the camera), and onTarget_.
    void PlaceBlade(const FruitView& fruit, const engine::Camera& camera, float polarAngle);
    void Finish(double now);
    void Release(double now);
    void Measure(const FruitView& fruit);
    // Revolutions the fruit turned about the vertical since the last call.
    float TurnsSinceLastFrame(const engine::Transform& skin);
    void Send(const std::optional<engine::InputEvent>& event);

    engine::World& world_;
    FruitLocator locate_;
    ProgressReader progress_;
    LevelReader level_;
    Settings settings_;
    engine::ScriptedInput input_;
    FingerStroke stroke_;
    LiftSchedule lifts_;
    LiftSchedule kitchenLifts_;
    std::optional<SweepPlanner> planner_;
    FruitShape shape_;
    SkinBandCounter bandCounter_; // the rings of shape_'s mesh
    std::size_t skinStage_ = 0;            // index into the bot's alpha thresholds
    std::optional<double> readySince_;     // time the fruit was first seen ready
    std::optional<engine::Vector3> lastHeading_; // the fruit's heading at the last frame
    int spin_ = 1; // the sense of the fruit's turn about the vertical
    std::optional<engine::Vector2> blade_; // screen point the blade is aimed at this frame
    bool onTarget_ = false; // the knife's ray met the fruit where the bot aimed, last frame
    bool complete_ = false;
    int scene_ = 0;                      // the handle of the scene last played
    std::optional<double> panelSince_;   // time the next-level button was first seen
    std::optional<double> tapAt_;        // time of the last tap's press
    int nextLevelTaps_ = 0;
    ConsentReader consent_ = ConsentAcceptPoint;
    std::optional<double> consentTapAt_; // time of the last press on the consent dialog
    double quitAt_ = 0.0;
    bool quitRequested_ = false;
    bool installed_ = false;
};

} // namespace app::autoplay
