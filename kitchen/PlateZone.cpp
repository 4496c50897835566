// A plate zone's slot layouts (ring and fan), its neighbours, and its filling.
#include "kitchen/PlateZone.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Renderer.h"
#include "kitchen/Plate.h"
#include "kitchen/Sliceable.h"

#include <cmath>
#include <fmt/format.h>

// Turns a zone's authored measurements into slot objects and then tracks its filling. Init derives
// the slot count and spacing, builds either a closed ring or separate fan segments, and finally
// moves the produce over slot 0, which needs the slots to exist. Slots refer to their neighbours
// by index into points_, so the order in which they are created matters. During filling the zone
// keeps only its own flags and look, and passes progress and completion up to the plate found in
// Awake.
PP_DEFINE_TYPE(PlateZone)

void PlateZone::Reflect(engine::TypeBuilder<PlateZone>& t) {
    t.Field<&PlateZone::fruit_Sprite>("fruit_Sprite")
        .Field<&PlateZone::meshRenderer>("meshRenderer")
        .Field<&PlateZone::zoneRadius>("zoneRadius")
        .Field<&PlateZone::sliceable>("sliceable")
        .Field<&PlateZone::levelHeight>("levelHeight")
        .Field<&PlateZone::partialFill>("partialFill")
        .Field<&PlateZone::segments>("segments")
        .Field<&PlateZone::slicesEachSegment>("slicesEachSegment")
        .Field<&PlateZone::segmentAngle>("segmentAngle");
}

namespace {

// The world direction at `degrees` from world forward towards world right.
engine::Vector3 Direction(float degrees) {
    // Yields a horizontal unit vector: 0 degrees gives (0, 0, 1) and 90 degrees gives (1, 0, 0).
    const float a = degrees * engine::DEG2RAD;
    return {std::sin(a), 0.0f, std::cos(a)};
}

} // namespace

void PlateZone::Awake() {
    // May stay null when no plate is above the zone. The methods that use it test for that, so
    // such a zone still lays out its slots but reports to nobody.
    plate_ = gameObject()->GetComponentInParent<Plate>();
}

PlateZone::Point* PlateZone::Nearby(const Point& slot, int side) {
    // The side must be 0 or 1, as the array access is unchecked. NONE is -1 and so fails the range
    // test below. The returned pointer leads into points_ and is invalid once the layout is
    // rebuilt.
    const int index = slot.nearbyPoints[static_cast<std::size_t>(side)];
    if (index < 0 || index >= static_cast<int>(points_.size())) return nullptr;
    return &points_[static_cast<std::size_t>(index)];
}

// -- Layout ------------------------------------------------------------------------------------

void PlateZone::Init() {
    if (!sliceable) engine::Log::Warning("PlateZone on {0}: no sliceable to lay out for", name());
    // Without produce the radius is 0, which leads to the single centre slot in the ring layout.
    const float sliceRadius = sliceable ? sliceable->sliceRadius : 0.0f;
    decorationCircumference = zoneRadius * TWO_PI;
    // As many whole slices as fit along the circle; the ring then shrinks so that they fit it
    // exactly, edge to edge.
    int n = sliceRadius > 0.0f ? static_cast<int>(decorationCircumference / sliceRadius) : 0;
    numberOfSlices_ = n;
    // The slice radius serves as the length one slice takes along the circle. For zone radius 1
    // and slice radius 0.5, 6.283 / 0.5 is cut to 12 slices, the circumference becomes 6, the
    // ring's radius about 0.955 and the angle 30 degrees.
    decorationCircumference = sliceRadius * static_cast<float>(n);
    decorationRadius_ = decorationCircumference / TWO_PI;
    if (n == 0) {
        // Not even one slice fits the circle: a single slot at the centre.
        decorationRadius_ = 0.0f;
        n = numberOfSlices_ = 1;
    }
    // The count is no longer zero here, so the division is defined. For a fan, ConfigureFan
    // replaces both this angle and the slice count.
    sliceAngle = 360.0f / static_cast<float>(n);
    ConfigurePoints(n);
    SetupSliceablePosition();
}

void PlateZone::ConfigurePoints(int count) {
    if (partialFill)
        ConfigureFan();
    else
        ConfigureRing(count);
}

void PlateZone::AddPoint(const engine::Vector3& position, const engine::Vector3& direction) {
    engine::GameObject* slot =
        engine::GameObject::Create(fmt::format("Point ({0})", points_.size()));
    // The pose is set in world space first and the slot is then attached with its world pose kept,
    // so the zone's own rotation does not shift it. Attached from then on, it turns with the
    // plate.
    engine::Transform* t = slot->transform();
    t->SetPosition(position);
    t->SetRotation(engine::LookRotation(-direction, transform()->up()));
    t->SetParent(transform(), true);
    points_.emplace_back(t);
}

void PlateZone::ConfigureRing(int count) {
    const engine::Vector3 centre = transform()->position();
    const engine::Vector3 lift(0.0f, levelHeight, 0.0f);
    points_.clear();
    points_.reserve(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) {
        const engine::Vector3 d = Direction(sliceAngle * static_cast<float>(b));
        AddPoint(centre + d * decorationRadius_ + lift, d);
    }
    // A closed ring: the first and the last slot are neighbours.
    for (int b = 0; b < count; ++b) {
        Point& slot = points_[static_cast<std::size_t>(b)];
        // Adding count before the modulo keeps the previous index from going negative. With 12
        // slots, slot 0 gets 11 and 1, and slot 11 gets 10 and 0; a lone slot is its own neighbour
        // on both sides.
        slot.nearbyPoints = {(b + count - 1) % count, (b + 1) % count};
    }
}

void PlateZone::ConfigureFan() {
    // Negative authored values count as zero, giving an empty layout instead of a huge reserve
    // size.
    numberOfSlices_ = std::max(segments, 0) * std::max(slicesEachSegment, 0);
    sliceAngle = segments > 0 ? 360.0f / static_cast<float>(segments) : 0.0f;
    const engine::Vector3 centre = transform()->position();
    const engine::Vector3 lift(0.0f, levelHeight, 0.0f);
    points_.clear();
    points_.reserve(static_cast<std::size_t>(numberOfSlices_));
    for (int j = 0; j < segments; ++j) {
        const engine::Vector3 s = Direction(sliceAngle * static_cast<float>(j));
        // Perpendicular to the segment's middle direction in the horizontal plane: for world
        // forward it is world right. Together the two span the directions the segment fans out in.
        const engine::Vector3 q = engine::Cross(engine::vec3::up, s);
        for (int k = 0; k < slicesEachSegment; ++k) {
            // Centre, then one step to the positive side, one to the other, two steps, ...
            const int m = (k + 1) / 2;
            // With segmentAngle 10, k = 0, 1, 2, 3, 4 gives offsets of 0, +10, -10, +20 and -20
            // degrees. The sign for k = 0 has no effect because its angle is zero.
            const float sigma = k % 2 == 1 ? 1.0f : -1.0f;
            const float a = segmentAngle * static_cast<float>(m) * engine::DEG2RAD;
            const engine::Vector3 d =
                engine::Normalized(s * std::cos(a) + q * (sigma * std::sin(a)));
            // The fan lies on the authored radius; the shrunken decorationRadius_ applies to the
            // ring alone.
            AddPoint(centre + d * zoneRadius + lift, d);
        }
    }
    // Each segment is an open row: its ends have no neighbour, and segments are not linked.
    for (int j = 0; j < segments; ++j)
        for (int k = 0; k < slicesEachSegment; ++k) {
            // Matches the order in which the loop above added the slots: with four per segment,
            // slot 2 of segment 1 is index 6.
            const int index = k + j * slicesEachSegment;
            Point& slot = points_[static_cast<std::size_t>(index)];
            slot.nearbyPoints = {k > 0 ? index - 1 : Point::NONE,
                                 k + 1 < slicesEachSegment ? index + 1 : Point::NONE};
        }
}

void PlateZone::SetupSliceablePosition() {
    if (!sliceable || points_.empty() || !points_.front().point()) return;
    engine::Transform* produce = sliceable->transform();
    const engine::Vector3 slot = points_.front().point()->position();
    // Only x and z come from the slot, so the produce keeps hanging at its own height.
    produce->SetPosition({slot.x, produce->position().y, slot.z});
}

// -- Filling -----------------------------------------------------------------------------------

void PlateZone::ActivateZone() {
    if (meshRenderer && plate_) meshRenderer->SetSharedMaterial(plate_->zoneGlow_Mat);
    // Set even when there is no outline to light, as the state must not depend on the visuals.
    active_ = true;
}

void PlateZone::Filled() {
    // Both flags change before the plate is told. PlateZoneFilled starts the next zone or the
    // finale at once, and Plate::filled() must already count this zone by then.
    filled_ = true;
    active_ = false;
    if (meshRenderer) {
        meshRenderer->SetSharedMaterial(nullptr);
        meshRenderer->SetEnabled(false);
    }
    if (plate_) plate_->PlateZoneFilled();
}

void PlateZone::ZoneFillProgress(float progress) {
    if (plate_) plate_->PlateFillProgress(progress);
}
