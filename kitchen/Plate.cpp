// The plate: its zones filled in order while it turns, the interface's progress, and the coin
// burst at the end.
#include "kitchen/Plate.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Plane.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/Coin.h"
#include "kitchen/LevelManager.h"
#include "kitchen/PlateZone.h"
#include "kitchen/Sliceable.h"
#include "kitchen/UIManager.h"
#include "knife/LevelDriverLink.h"

#include <algorithm>

// Drives the decoration as a chain of callbacks rather than a loop. StartDecoration fills zone 0,
// and a zone answers through PlateFillProgress and PlateZoneFilled; the latter advances
// activePlateZoneIndex and fills the next zone, or starts the coin routine and the delayed
// completion after the last. Init must have laid out the zones' slots before slices are dropped
// into them. Turning is independent of filling and starts with Rotate. The interface is optional
// throughout: without it the chain runs on unseen.
PP_DEFINE_TYPE(Plate)

void Plate::Reflect(engine::TypeBuilder<Plate>& t) {
    t.Field<&Plate::angularSpeed>("angularSpeed")
        .Field<&Plate::plateZones>("plateZones")
        .Field<&Plate::zoneGlow_Mat>("zoneGlow_Mat")
        .Field<&Plate::coin_Prefab>("coin_Prefab");
}

namespace {

// Looked up afresh on each call and null when the level manager or its interface is absent, so
// callers test the result.
UIManager* LevelInterface() {
    LevelManager* level = LevelManager::Instance.get();
    return level ? level->uiManager.get() : nullptr;
}

} // namespace

bool Plate::filled() const {
    // A missing zone makes the result false, whereas an empty list gives true, as all_of does for
    // an empty range.
    return std::all_of(plateZones.begin(), plateZones.end(),
                       [](const engine::Ref<PlateZone>& zone) { return zone && zone->filled(); });
}

int Plate::zonesFilled() const {
    return static_cast<int>(
        std::count_if(plateZones.begin(), plateZones.end(),
                      [](const engine::Ref<PlateZone>& zone) { return zone && zone->filled(); }));
}

void Plate::Init() {
    for (const auto& zone : plateZones)
        if (zone) zone->Init();
}

void Plate::StartDecoration() {
    activePlateZoneIndex = 0;
    if (plateZones.empty()) {
        engine::Log::Warning("Plate on {0}: no zones to decorate", name());
        return;
    }
    // Zone 0 is already lit and its produce released by the time the interface builds its queue.
    FillZone(0);
    if (UIManager* ui = LevelInterface()) ui->SetupDecorationOrder(*this);
}

void Plate::FillZone(int index) {
    // The index is not range-checked here. StartDecoration rules out an empty list and
    // PlateZoneFilled compares with the size first; a new caller must do the same.
    PlateZone* zone = plateZones[static_cast<std::size_t>(index)].get();
    if (!zone) {
        engine::Log::Warning("Plate on {0}: zone {1} is missing", name(), index);
        return;
    }
    // Activation comes before the drop, so the zone already counts as active when slices are sent
    // to it.
    zone->ActivateZone();
    Sliceable* produce = zone->sliceable.get();
    if (!produce) {
        engine::Log::Warning("Plate on {0}: zone {1} has no produce to drop", name(), index);
        return;
    }
    // The produce hangs still while the plate turns under it.
    produce->transform()->SetParent(nullptr, true);
    produce->DropSlices(*zone);
}

void Plate::Rotate() {
    rotating_ = true;
}

void Plate::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 30 degrees per
    // second a 0.02 s frame turns the plate 0.6 degrees.
    if (rotating_)
        transform()->Rotate(engine::vec3::up, angularSpeed * engine::Time::deltaTime(),
                            engine::Space::Self);
}

void Plate::PlateFillProgress(float zoneFillProgress) {
    // Counted ahead of the early returns, so the total stays right even when there is no interface
    // to update.
    slicesLanded += 1; // each landing reports once
    if (plateZones.empty()) return;
    UIManager* ui = LevelInterface();
    if (!ui) return;
    // Full zones count as 1 each and the active one as its fraction. With four zones, index 1 and
    // progress 0.5, the bar gets (1 + 0.5) / 4 = 0.375.
    ui->UpdateDecorationProgress((static_cast<float>(activePlateZoneIndex) + zoneFillProgress) /
                                 static_cast<float>(plateZones.size()));
}

void Plate::PlateZoneFilled() {
    // After the last zone the index equals the number of zones, so it is no longer a valid
    // subscript.
    activePlateZoneIndex += 1;
    UIManager* ui = LevelInterface();
    if (activePlateZoneIndex < static_cast<int>(plateZones.size())) {
        if (ui) ui->ShowActiveFruit(activePlateZoneIndex);
        FillZone(activePlateZoneIndex);
        return;
    }
    if (ui) ui->HideFruitVisual();
    StartRoutine(GenerateCoins());
    // The ten waves take about 1 s, which leaves roughly 3 s for the last coins before the action
    // completes.
    engine::Tween::DelayedCall(this, COMPLETE_DELAY, [] { LevelDriverLink::ActionCompleted(); });
}

// -- Coins -------------------------------------------------------------------------------------

engine::Vector3 Plate::CoinTarget() const {
    const engine::Camera* camera = engine::Camera::main();
    const UIManager* ui = LevelInterface();
    const engine::RectTransform* icon =
        ui && ui->coin_Img ? ui->coin_Img->rectTransform() : nullptr;
    if (!camera || !icon) return engine::vec3::zero;
    // The normal is a world axis, not one of the plate's own, so the plate's turning does not tilt
    // the plane.
    const engine::Plane plane(engine::vec3::back, transform()->position());
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(icon->screenPosition(), 0.0f));
    float enter = 0.0f;
    return plane.Raycast(ray, enter) ? ray.GetPoint(enter) : engine::vec3::zero;
}

engine::Routine Plate::GenerateCoins() {
    // Worked out once, so all the coins share one target even if the camera or icon moves during
    // the burst. The centre below is read again for each wave.
    const engine::Vector3 target = CoinTarget();
    for (int wave = 0; wave < COIN_WAVES; ++wave) {
        const engine::Vector3 centre = transform()->position();
        for (int i = 0; i < COINS_EACH_WAVE && coin_Prefab; ++i) {
            engine::GameObject* coin =
                engine::Instantiate(coin_Prefab.get(), centre, engine::quat::identity);
            // Steps of 36 degrees place ten coins at 0 to 324 degrees, one full circle. The step
            // is tied to COINS_EACH_WAVE being 10 and must change with it.
            if (Coin* flight = coin->GetComponent<Coin>())
                flight->Init(centre + engine::vec3::up * COIN_RISE, 36.0f * static_cast<float>(i),
                             COIN_START_RADIUS, target);
        }
        co_await engine::WaitForSeconds(COIN_WAVE_INTERVAL);
    }
}
