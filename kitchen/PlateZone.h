// PlateZone: one zone of the turning plate, a ring of slots or a set of fan-shaped segments of
// slots, filled with the slices of one produce that hangs above it. The zone lays its slots
// out when the plate is brought in, glows while it receives slices, and hides its outline and
// tells the plate once its last slice has landed. A child of the plate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Renderer;
}

class Plate;
class Sliceable;

class PlateZone : public engine::Component {
    PP_COMPONENT(PlateZone, engine::Component)

public:
    // One slot: its own object under the zone (a landed slice becomes its child), whether a
    // slice has been sent to it, and its two neighbours along the zone (previous, next) as
    // indices into the zone's points, NONE where there is none.
    class Point {
    public:
        static constexpr int NONE = -1;

        explicit Point(engine::Transform* slot) : point_(slot) {}

        engine::Transform* point() const { return point_.get(); }
        bool occupied() const { return occupied_; }
        void SetOccupied() { occupied_ = true; }

        std::array<int, 2> nearbyPoints{NONE, NONE};

    private:
        engine::Ref<engine::Transform> point_;
        bool occupied_ = false;
    };

    // -- Authored ------------------------------------------------------------------------------
    engine::Sprite fruit_Sprite;                // the produce's icon in the decoration queue
    engine::Ref<engine::Renderer> meshRenderer; // the outline: glows while active, hidden once full
    float zoneRadius = 1.0f;                    // scene units
    engine::Ref<Sliceable> sliceable;           // the produce hanging above, whose parts fill it
    float levelHeight = 0.0f;                   // the slots' height above the zone's origin
    bool partialFill = false;                   // false: a full ring; true: fan segments
    std::int32_t segments = 1;                  // fan: number of segments
    std::int32_t slicesEachSegment = 1;         // fan: slots per segment
    float segmentAngle = 10.0f;                 // fan: degrees between a segment's slots

    // -- Computed by Init ----------------------------------------------------------------------
    float decorationCircumference = 0.0f; // room the slices take along the ring
    float sliceAngle = 0.0f;              // degrees between slots (ring) or segments (fan)

    static constexpr float TWO_PI = 6.2831855f;

    Plate* plate() const { return plate_.get(); }
    float decorationRadius() const { return decorationRadius_; }
    int numberOfSlices() const { return numberOfSlices_; }
    const std::vector<Point>& points() const { return points_; }
    std::vector<Point>& points() { return points_; }
    bool filled() const { return filled_; }
    bool active() const { return active_; }

    // The neighbour of `slot` on `side` (0 previous, 1 next), or null.
    Point* Nearby(const Point& slot, int side);

    // Lays the zone out: as many slots as slices of the produce fit along the ring (one at the
    // centre when not even one fits), or the fan; then hangs the produce above slot 0.
    void Init();
    // Creates the slots of the layout (the fan ignores `count`) and links the neighbours.
    void ConfigurePoints(int count);
    // Moves the produce over slot 0, keeping its height.
    void SetupSliceablePosition();
    // The zone glows with the plate's highlight material and receives slices.
    void ActivateZone();
    // The last slice has landed: the outline goes and the plate moves on.
    void Filled();
    // After each landing, the share of the zone's slices landed, forwarded to the plate.
    void ZoneFillProgress(float progress);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<PlateZone>& t);

private:
    // A new slot at `position`, facing the zone's centre along `direction` reversed.
    void AddPoint(const engine::Vector3& position, const engine::Vector3& direction);
    void ConfigureRing(int count);
    void ConfigureFan();

    engine::Ref<Plate> plate_;
    float decorationRadius_ = 0.0f;
    int numberOfSlices_ = 0;
    std::vector<Point> points_;
    bool filled_ = false;
    bool active_ = false;
};
