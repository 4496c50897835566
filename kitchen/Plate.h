// Plate: the turning plate of a level's last action. Its zones are filled one after another in
// their order while the plate turns; the zone being filled glows, and the level interface's
// queue and progress bar follow. When the last zone is full the plate bursts into coins that
// fly to the coin counter, and the action completes 4 s later. One per level, shared with the
// level scripts through Actions::plate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

class PlateZone;

class Plate : public engine::Component {
    PP_COMPONENT(Plate, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    float angularSpeed = 30.0f;                     // degrees per second while decorating
    std::vector<engine::Ref<PlateZone>> plateZones; // in filling order
    std::shared_ptr<engine::Material> zoneGlow_Mat; // the active zone's highlight
    engine::Ref<engine::GameObject> coin_Prefab;    // a Coin template, spawned at the end

    // -- State ---------------------------------------------------------------------------------
    std::int32_t activePlateZoneIndex = 0; // the zone being filled
    std::int32_t slicesLanded = 0;         // over every zone, for the run's summary

    static constexpr float COMPLETE_DELAY = 4.0f; // last zone full to ActionCompleted
    static constexpr int COIN_WAVES = 10;
    static constexpr int COINS_EACH_WAVE = 10;
    static constexpr float COIN_WAVE_INTERVAL = 0.1f; // seconds
    static constexpr float COIN_RISE = 0.3f;          // the coins' circle above the plate
    static constexpr float COIN_START_RADIUS = 0.7f;

    // True once every zone is full.
    bool filled() const;
    // The zones full so far.
    int zonesFilled() const;

    // Lays out every zone, in order. Called when the plate is brought in.
    void Init();
    // Starts filling zone 0 and sets up the interface's queue and bar.
    void StartDecoration();
    // Starts the plate turning about its own up axis; it turns while the scene lives.
    void Rotate();
    // The active zone is full: the next one starts, or after the last the coins burst.
    void PlateZoneFilled();
    // The active zone is `zoneFillProgress` full: the bar shows the whole plate's share.
    void PlateFillProgress(float zoneFillProgress);
    // Spawns the coin burst: ten rings of ten coins, 0.1 s apart.
    engine::Routine GenerateCoins();

    // The world point the coins fly to: where the main camera's ray through the coin icon
    // meets the plane through the plate facing the camera's way; the origin without a hit.
    engine::Vector3 CoinTarget() const;

    void Update() override;

    static void Reflect(engine::TypeBuilder<Plate>& t);

private:
    // Lights zone `index` and drops its produce's slices into it.
    void FillZone(int index);

    bool rotating_ = false;
};
