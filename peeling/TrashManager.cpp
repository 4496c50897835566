// The peel bin: throw, shrink while falling, rest, still and sink, dispose below the discard
// point; the bin turns with the fruit.
#include "peeling/TrashManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/Rigidbody.h"
#include "knife/RotationSpeedManager.h"
#include "shell/GameSound.h"

#include <algorithm>

PP_DEFINE_TYPE(TrashManager)

namespace {

constexpr float SHRINK_TIME = 1.5f; // seconds after the throw: falling and shrinking
constexpr float STILL_TIME = 2.0f;  // seconds after the throw: made still, then sinking
constexpr float MIN_SCALE = 0.6f;   // scale of a strip that has reached the floor
constexpr int LONG_STRIP_FIBERS = 350;
constexpr float SINK_SPEED = 0.02f;     // units per second
constexpr float LONG_SINK_SPEED = 0.2f; // for strips of LONG_STRIP_FIBERS or more
constexpr float LANDING_HEIGHT = 0.05f;  // above the floor: a falling strip has landed
constexpr float SETTLED_SPEED = 0.5f;    // units per second: a landed strip this slow lies in the bin
constexpr float SETTLED_HEIGHT = 0.2f;   // and this near the floor (a coil's root is off the floor)

} // namespace

void TrashManager::Reflect(engine::TypeBuilder<TrashManager>& t) {
    t.Field<&TrashManager::dontEjectWithPhysics>("dontEjectWithPhysics")
        .Field<&TrashManager::ejectForce>("ejectForce")
        .Field<&TrashManager::targetRelativeSpeed>("targetRelativeSpeed")
        .Field<&TrashManager::floor>("floor")
        .Field<&TrashManager::trashDiscardPoint>("trashDiscardPoint")
        .Field<&TrashManager::ejectDrag>("ejectDrag");
}

void TrashManager::Awake() {
    instance = this;
    StartRoutine(SuckIn());
}

void TrashManager::AddPeelToTrash(std::shared_ptr<PeelBuilder> peelBuilder) {
    if (!peelBuilder) return;
    peelBuilder->EjectPeel(dontEjectWithPhysics, ejectForce);
    if (peelBuilder->rgbd) {
        peelBuilder->rgbd->SetDrag(ejectDrag);
        peelBuilder->rgbd->SetAngularDrag(ejectDrag);
    }
    if (peelBuilder->root) peelBuilder->root->SetParent(transform(), true);
    oldPeels.push_back(std::move(peelBuilder));
    ++thrownCount;
}

void TrashManager::Update() {
    if (trashDiscardPoint) {
        const float discardHeight = trashDiscardPoint->position().y;
        for (auto i = oldPeels.size(); i-- > 0;) {
            PeelBuilder& peel = *oldPeels[i];
            if (!peel.root || peel.root->position().y >= discardHeight) continue;
            peel.TrashItems();
            oldPeels.erase(oldPeels.begin() + std::ptrdiff_t(i));
        }
    }
    if (RotationSpeedManager* fruit = RotationSpeedManager::instance) {
        const engine::Vector3 speed = fruit->SpeedValueForLevel() * (1.0f - fruit->dampingRatio);
        transform()->Rotate((speed - targetRelativeSpeed) * engine::Time::deltaTime());
    }
}

engine::Routine TrashManager::SuckIn() {
    while (true) {
        const float now = engine::Time::time();
        // By index: nothing below adds or removes strips, but the list is the bin's own state.
        for (std::size_t i = 0; i < oldPeels.size(); ++i)
            SuckInStep(*oldPeels[i], now);
        co_await engine::NextFrame();
    }
}

void TrashManager::SuckInStep(PeelBuilder& peel, float now) {
    engine::Transform* root = peel.root;
    if (!root) return;
    if (!peel.landed) SoundLanding(peel, *root, now);
    if (peel.landed && !peel.settled) CountSettled(peel, *root);
    if (now < peel.ejectTime + SHRINK_TIME) {
        if (!floor) return;
        // 1 at the throw height, 0 at the floor: the strip shrinks to MIN_SCALE as it falls.
        const float h =
            engine::InverseLerp(floor->position().y, peel.ejectYpos, root->position().y);
        const float s = MIN_SCALE + (1.0f - MIN_SCALE) * h;
        // The whole scale vector against one axis's value: an unscaled strip always passes.
        if (engine::SqrMagnitude(root->localScale()) > s * s)
            root->SetLocalScale(engine::Vector3(s));
        return;
    }
    if (now <= peel.ejectTime + STILL_TIME) return; // resting
    if (peel.rgbd && !peel.rgbd->isKinematic()) {
        peel.rgbd->SetKinematic(true);
        peel.UnloadPoolColliders();
    }
    const int step = std::min(int(peel.fibers.size()) / LONG_STRIP_FIBERS, 1);
    const float sinkSpeed = step == 0 ? SINK_SPEED : LONG_SINK_SPEED;
    engine::Vector3 position = root->localPosition();
    position.y -= sinkSpeed * engine::Time::deltaTime();
    root->SetLocalPosition(position);
}

void TrashManager::SoundLanding(PeelBuilder& peel, const engine::Transform& root, float now) const {
    // Landed: down at the floor, or the fall is over (a strip caught on the rim rests there).
    const bool atFloor = floor && root.position().y <= floor->position().y + LANDING_HEIGHT;
    if (!atFloor && now < peel.ejectTime + SHRINK_TIME) return;
    peel.landed = true;
    GameSound::StripLanded();
}

void TrashManager::CountSettled(PeelBuilder& peel, const engine::Transform& root) {
    // Lying in the bin: near its floor (not caught above it, on the fruit or the next strip)
    // and slow (a strip still moving fast is passing the floor or sliding off).
    if (!floor || root.position().y > floor->position().y + SETTLED_HEIGHT) return;
    if (peel.rgbd && !peel.rgbd->isKinematic() && engine::Magnitude(peel.rgbd->velocity()) > SETTLED_SPEED) return;
    peel.settled = true;
    ++landedCount;
}

void TrashManager::OnDestroy() {
    for (const auto& peel : oldPeels)
        peel->TrashItems();
}
