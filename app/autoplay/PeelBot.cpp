// The autoplay player of the peel: reading the scene, choosing the ring, moving the finger.
#include "app/autoplay/PeelBot.h"

#include "app/autoplay/FruitSurface.h"
#include "app/autoplay/SkinBands.h"

#include "knife/PeelSandbox.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace app::autoplay {

namespace {

// A vertex counts as skin while its alpha is above the threshold of the current stage. The
// sweep starts coarse (what a player sees as skin) and, once that is all gone, looks again
// more finely for the faint rims that partial cuts leave.
constexpr float SKIN_ALPHAS[] = {0.3f, 0.1f, 0.01f};
// Skin counts as coming round to the blade from this far before the camera's side of the fruit
// (radians: a fraction of a second of the turn) to just past it (the blade's own width).
constexpr float FACING_AHEAD = 0.6f;
constexpr float FACING_BEHIND = 0.15f;
// The kitchen's holds are drawn from a generator of their own, so that the peel's lifts stay
// what they were for a seed.
constexpr std::uint64_t KITCHEN_SEED_SALT = 0x6B69746368656E00ull;

} // namespace

std::optional<FruitView> LocateSceneFruit() {
    const MeshPeeler* peeler = MeshPeeler::instance.get();
    if (!PeelableController::instance || !peeler || !peeler->isSetUp() || !peeler->mesh || !peeler->meshFilter)
        return std::nullopt;
    FruitView view;
    view.skin = peeler->meshFilter->transform();
    view.mesh = peeler->mesh.get();
    view.brushRadius = peeler->brushRadius;
    view.colliderMask = PeelableController::editableLayerMask();
    return view;
}

float ScenePeelProgress() { return PeelSandbox::Progress(); }

PeelBot::PeelBot(engine::World& world, std::uint64_t seed, FruitLocator locate, ProgressReader progress)
    : PeelBot(world, seed, std::move(locate), std::move(progress), Settings{}) {}

PeelBot::PeelBot(engine::World& world, std::uint64_t seed, FruitLocator locate, ProgressReader progress,
                 Settings settings, LevelReader level)
    : world_(world), locate_(std::move(locate)), progress_(std::move(progress)), level_(std::move(level)),
      settings_(settings), lifts_(seed), kitchenLifts_(seed ^ KITCHEN_SEED_SALT, settings.kitchenLifts) {}

PeelBot::~PeelBot() {
    if (installed_ && engine::Input::source() == &input_) engine::Input::SetSource(nullptr);
}

void PeelBot::Install() {
    engine::Input::SetSource(&input_);
    world_.AddHook(engine::FramePhase::EndOfFrame, [this] { Tick(); });
    installed_ = true;
}

void PeelBot::Tick() {
    // A window's loop installs its own source when it starts: the bot's finger replaces the mouse.
    if (installed_ && engine::Input::source() != &input_) engine::Input::SetSource(&input_);
    const double now = world_.time().realtimeSinceStartup;
    blade_.reset();
    if (world_.activeScene().handle != scene_) ForgetScene();
    if (PressConsent(now)) return;
    const std::optional<LevelView> level = level_ ? level_() : std::nullopt;
    if (level && level->ended) return PressNext(*level, now);
    // In a level the level driver takes over from a complete peel; the sandbox ends the run.
    if (complete_) return level ? HoldForKitchen(now) : Finish(now);
    const std::optional<FruitView> fruit = locate_ ? locate_() : std::nullopt;
    const engine::Camera* camera = engine::Camera::main();
    if (!fruit || !fruit->skin || !fruit->mesh || !camera) {
        readySince_.reset();
        return Release(now);
    }
    if (progress_ && progress_() >= 1.0f) {
        complete_ = true;
        quitAt_ = now + settings_.lingerSeconds;
        engine::Log::Info("Autoplay: the peel is complete after {0} frames", world_.time().frameCount);
        return Finish(now);
    }
    if (!readySince_) readySince_ = now;
    if (now - *readySince_ < settings_.settleSeconds) return;
    Play(*fruit, *camera, now, world_.time().deltaTime);
}

void PeelBot::ForgetScene() {
    scene_ = world_.activeScene().handle;
    complete_ = false;
    readySince_.reset();
    shape_ = {};
    planner_.reset();
    skinStage_ = 0;
    lastHeading_.reset();
    onTarget_ = false;
    panelSince_.reset();
    tapAt_.reset();
}

void PeelBot::PressNext(const LevelView& level, double now) {
    if (!level.nextButton) {
        panelSince_.reset();
        return Release(now);
    }
    if (!panelSince_) panelSince_ = now;
    if (now - *panelSince_ < settings_.panelSettleSeconds) return Release(now);
    if (!tapAt_ || (!stroke_.touching() && now - *tapAt_ >= settings_.retapSeconds)) {
        tapAt_ = now;
        ++nextLevelTaps_;
        engine::Log::Info("Autoplay: tapping the next-level button at ({0:.0f}, {1:.0f})", level.nextButton->x,
                          level.nextButton->y);
        return Send(stroke_.Step(now, true, *level.nextButton));
    }
    if (now - *tapAt_ >= settings_.tapHoldSeconds) Release(now);
}

void PeelBot::HoldForKitchen(double now) {
    const engine::Vector2 point{settings_.kitchenTouch.x * static_cast<float>(engine::Screen::width()),
                                settings_.kitchenTouch.y * static_cast<float>(engine::Screen::height())};
    Send(stroke_.Step(now, kitchenLifts_.Touching(now), point));
}

void PeelBot::Play(const FruitView& fruit, const engine::Camera& camera, double now, float seconds) {
    if (fruit.mesh != shape_.mesh) Measure(fruit);
    const SweepPlanner::Aim aim = ChooseRing(fruit, camera, seconds);
    if (aim.jump) lifts_.LiftNow(now);
    PlaceBlade(fruit, camera, aim.polarAngle);
    if (!blade_) return Release(now);
    const engine::Vector2 screenSize{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    Send(stroke_.Step(now, lifts_.Touching(now), FingerForBlade(*blade_, screenSize)));
}

SweepPlanner::Aim PeelBot::ChooseRing(const FruitView& fruit, const engine::Camera& camera, float seconds) {
    const engine::Transform& skin = *fruit.skin;
    const float turns = TurnsSinceLastFrame(skin);
    // The skin is counted in mesh space, where the vertices are.
    const engine::Vector3 localUp = engine::Normalized(skin.InverseTransformDirection(engine::vec3::up));
    const FacingSide facing{skin.InverseTransformPoint(camera.transform()->position()), FACING_AHEAD, FACING_BEHIND,
                            spin_};
    const std::vector<SkinBand>& bands = bandCounter_.Count(fruit.mesh->vertices(), fruit.mesh->colors(), shape_.centre,
                                                            localUp, planner_->bandCount(), SKIN_ALPHAS[skinStage_], facing);
    const SweepPlanner::Aim aim = planner_->Step(bands, {turns, seconds, stroke_.touching(), onTarget_});
    if (planner_->exhausted()) skinStage_ = std::min(skinStage_ + 1, std::size(SKIN_ALPHAS) - 1);
    return aim;
}

void PeelBot::PlaceBlade(const FruitView& fruit, const engine::Camera& camera, float polarAngle) {
    const engine::Transform& skin = *fruit.skin;
    const engine::Vector3 centre = skin.TransformPoint(shape_.centre);
    const engine::Vector3 target = SurfacePointToward(centre, engine::vec3::up, camera.transform()->position(),
                                                      polarAngle, shape_.radius, fruit.colliderMask);
    const engine::Vector3 screen = camera.WorldToScreenPoint(target);
    if (screen.z <= 0.0f) return; // behind the camera: nowhere to put the blade
    blade_ = engine::Vector2{screen.x, screen.y};
    const float reach = fruit.brushRadius * skin.lossyScale().x;
    onTarget_ = BladeReaches(camera, *blade_, target, reach, fruit.colliderMask);
}

void PeelBot::Finish(double now) {
    Release(now);
    if (!quitRequested_ && now >= quitAt_) {
        quitRequested_ = true;
        world_.RequestQuit(0);
    }
}

void PeelBot::Release(double now) {
    onTarget_ = false;
    Send(stroke_.Step(now, false, stroke_.position()));
}

void PeelBot::Measure(const FruitView& fruit) {
    bandCounter_.Reset();
    engine::Vector3 low(std::numeric_limits<float>::max());
    engine::Vector3 high(std::numeric_limits<float>::lowest());
    for (const engine::Vector3& v : fruit.mesh->vertices()) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    if (fruit.mesh->vertices().empty()) low = high = engine::Vector3(0.0f);
    const engine::Vector3 scale = glm::abs(fruit.skin->lossyScale());
    const engine::Vector3 halfExtent = (high - low) * 0.5f * scale;
    shape_ = {fruit.mesh, (low + high) * 0.5f, std::max({halfExtent.x, halfExtent.y, halfExtent.z})};
    planner_.emplace(BandCountFor(shape_.radius, fruit.brushRadius * scale.x));
    skinStage_ = 0;
    lastHeading_.reset();
}

float PeelBot::TurnsSinceLastFrame(const engine::Transform& skin) {
    engine::Vector3 heading = engine::ProjectOnPlane(skin.right(), engine::vec3::up);
    if (engine::SqrMagnitude(heading) < 1e-6f) heading = engine::ProjectOnPlane(skin.forward(), engine::vec3::up);
    const float degrees = lastHeading_ ? engine::SignedAngle(*lastHeading_, heading, engine::vec3::up) : 0.0f;
    lastHeading_ = heading;
    if (degrees != 0.0f) spin_ = degrees > 0.0f ? 1 : -1;
    return std::abs(degrees) / 360.0f;
}

void PeelBot::Send(const std::optional<engine::InputEvent>& event) {
    if (event) input_.Add(*event);
}

} // namespace app::autoplay
