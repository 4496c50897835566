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

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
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
                 Settings settings)
    : world_(world), locate_(std::move(locate)), progress_(std::move(progress)), settings_(settings), lifts_(seed) {}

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
    if (complete_) return Finish(now);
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

void PeelBot::Play(const FruitView& fruit, const engine::Camera& camera, double now, float seconds) {
    if (fruit.mesh != shape_.mesh) Measure(fruit);
    const engine::Transform& skin = *fruit.skin;
    const float turns = TurnsSinceLastFrame(skin);

    // Choose the ring from the skin left on each.
    const engine::Vector3 localUp = engine::Normalized(skin.InverseTransformDirection(engine::vec3::up));
    const FacingSide facing{skin.InverseTransformPoint(camera.transform()->position()), FACING_AHEAD, FACING_BEHIND,
                            spin_};
    const std::vector<SkinBand> bands = CountSkinBands(fruit.mesh->vertices(), fruit.mesh->colors(), shape_.centre,
                                                       localUp, planner_->bandCount(), SKIN_ALPHAS[skinStage_], facing);
    const SweepPlanner::Aim aim = planner_->Step(bands, {turns, seconds, stroke_.touching(), onTarget_});
    if (planner_->exhausted()) skinStage_ = std::min(skinStage_ + 1, std::size(SKIN_ALPHAS) - 1);
    if (aim.jump) lifts_.LiftNow(now);

    // Put the blade on the ring where it faces the camera.
    const engine::Vector3 centre = skin.TransformPoint(shape_.centre);
    const engine::Vector3 viewer = camera.transform()->position();
    const float reach = fruit.brushRadius * skin.lossyScale().x;
    const engine::Vector3 target =
        SurfacePointToward(centre, engine::vec3::up, viewer, aim.polarAngle, shape_.radius, fruit.colliderMask);
    const engine::Vector3 screen = camera.WorldToScreenPoint(target);
    if (screen.z <= 0.0f) return Release(now);
    blade_ = engine::Vector2{screen.x, screen.y};

    const bool touch = lifts_.Touching(now);
    onTarget_ = BladeReaches(camera, *blade_, target, reach, fruit.colliderMask);
    const engine::Vector2 screenSize{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    Send(stroke_.Step(now, touch, FingerForBlade(*blade_, screenSize)));
    if (std::getenv("PP_BOT_BANDS") && world_.time().frameCount % 20 == 0) { // TEMP
        std::string t; for (const SkinBand& b : bands) t += fmt::format(" {0}/{1}/{2}", b.vertices, b.skinLeft, b.skinFacing);
        engine::Log::Info("BANDS f={0} stage={1} dir={2} pol={3:.3f} on={4} pace={6}{5}", world_.time().frameCount, skinStage_, planner_->direction(), aim.polarAngle, onTarget_, t, planner_->pace());
    }
    if (std::getenv("PP_BOT_DEBUG")) { // TEMP
        const MeshPeeler* p = MeshPeeler::instance.get();
        engine::Log::Info("DBG f={0} band={1} pol={2:.3f} on={3} touch={4} gen={5} fib={6} len={7:.3f} hi={8:.3f} res={9:.3f} prog={10:.3f} turns={11:.4f}",
            world_.time().frameCount, planner_->band(), aim.polarAngle, onTarget_, touch, p->IsGeneratingPeelNow(),
            p->peelBuilder ? p->peelBuilder->fibers.size() : 0, p->peelBuilder ? p->peelBuilder->GetTotalFiberLength() : 0.0f,
            p->_highestPeelLength, p->residuePeelLength, progress_(), turns);
    }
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
    SweepPlanner::Settings tmp; // TEMP
    if (const char* e = std::getenv("PP_BOT_CUT")) tmp.maxCutPace = std::stof(e);
    if (const char* e = std::getenv("PP_BOT_TRAVEL")) tmp.travelSpeed = std::stof(e);
    planner_.emplace(BandCountFor(shape_.radius, fruit.brushRadius * scale.x), tmp);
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
