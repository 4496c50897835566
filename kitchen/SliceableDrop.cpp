// A produce's slices dropped onto a plate zone: the parts padded to the zone's slot count, and
// the touch-driven routine that drops one slice at a time onto the free slot that the turning
// plate will carry under the falling slice.
#include "kitchen/Sliceable.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/Physics.h"
#include "kitchen/Plate.h"
#include "kitchen/PlateZone.h"
#include "kitchen/SlicedPart.h"
#include "kitchen/TouchGate.h"
#include "shell/GameSound.h"

#include <cmath>
#include <limits>

namespace {

constexpr float LANDING_RAY_LENGTH = 50.0f;

// The slot whose position is nearest `predicted`; the earlier slot wins a tie.
PlateZone::Point* NearestPoint(PlateZone& zone, const engine::Vector3& predicted) {
    PlateZone::Point* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (PlateZone::Point& slot : zone.points()) {
        if (!slot.point()) continue;
        const float d = engine::SqrMagnitude(slot.point()->position() - predicted);
        if (d < best) {
            best = d;
            nearest = &slot;
        }
    }
    return nearest;
}

// The predicted slot if it is free, else its previous neighbour, else its next one; null when
// all three are taken.
PlateZone::Point* FreePointNear(PlateZone& zone, PlateZone::Point* target) {
    if (!target || !target->occupied()) return target;
    for (int side = 0; side < 2; ++side)
        if (PlateZone::Point* next = zone.Nearby(*target, side); next && !next->occupied())
            return next;
    return nullptr;
}

} // namespace

void Sliceable::DropSlices(PlateZone& plateZone) {
    PadParts(plateZone.numberOfSlices());
    StartRoutine(DropRoutine(&plateZone));
}

void Sliceable::PadParts(int count) {
    const auto have = parts.size();
    if (have == 0 || static_cast<int>(have) >= count) return;
    // The copies repeat the parts in their order: 0, 1, 2, 0, 1, ...
    for (std::size_t i = 0; parts.size() < static_cast<std::size_t>(count); ++i) {
        engine::GameObject* original = parts[i % have].get();
        parts.emplace_back(original ? engine::Instantiate(original, original->transform()->parent())
                                    : nullptr);
    }
}

engine::Routine Sliceable::DropRoutine(engine::Ref<PlateZone> zone) {
    const int count = zone ? zone->numberOfSlices() : 0;
    dropped_ = 0;
    landed_ = 0;
    engine::Ref<Sliceable> self(this);
    while (dropped_ < count) {
        if (!zone) co_return;
        if (!TouchGate()) {
            co_await engine::NextFrame();
            continue;
        }
        engine::GameObject* slice = static_cast<std::size_t>(dropped_) < parts.size()
                                        ? parts[static_cast<std::size_t>(dropped_)].get()
                                        : nullptr;
        if (!slice) {
            // A part gone from the scene cannot be dropped: it counts as landed so that the
            // zone still fills and the level goes on.
            engine::Log::Warning("Sliceable on {0}: part {1} is missing; its slot stays empty",
                                 name(), dropped_);
            dropped_ += 1;
            landed_ += 1;
            zone->ZoneFillProgress(static_cast<float>(landed_) / static_cast<float>(count));
            continue;
        }

        // -- Where it lands and when ------------------------------------------------------------
        const engine::Vector3 centre = zone->transform()->position();
        const engine::Vector3 slicePosition = slice->transform()->position();
        // A slice below its slots would fall upward: it lands at once instead.
        const float h = std::max(0.0f, slicePosition.y -
                                           (centre.y + zone->levelHeight + sliceThickness * 0.5f));
        engine::RaycastHit hit;
        const engine::Ray down{transform()->position(), engine::vec3::down};
        const engine::Vector3 landing =
            engine::Physics::Raycast(down, hit, LANDING_RAY_LENGTH, plateLayer)
                ? hit.point
                : slicePosition + engine::vec3::down * h;
        engine::Vector3 v = engine::Normalized(landing - centre);
        v.y = 0.0f;
        const engine::Vector3 w = engine::Cross(v, engine::vec3::up);
        const float fallTime = g > 0.0f ? std::sqrt(2.0f * h / g) : 0.0f;
        const Plate* plate = zone->plate();
        const float theta = fallTime * (plate ? plate->angularSpeed : 0.0f) * engine::DEG2RAD;
        // The place that the turning carries to the landing direction during the fall.
        const engine::Vector3 predicted =
            centre + (v * std::cos(theta) + w * std::sin(theta)) * zone->decorationRadius();

        // -- Which slot ---------------------------------------------------------------------------
        PlateZone::Point* target = FreePointNear(*zone, NearestPoint(*zone, predicted));
        if (!target) {
            // The slots about the landing place are taken: the plate turns on, try again.
            co_await engine::NextFrame();
            continue;
        }

        // -- The drop -----------------------------------------------------------------------------
        slice->transform()->SetParent(nullptr, true);
        target->SetOccupied();
        dropped_ += 1;
        auto* fall = slice->GetComponent<SlicedPart>();
        if (!fall) fall = slice->AddComponent<SlicedPart>();
        fall->Init(sliceThickness, *target, fallTime, platePointLocalEulers, inclineSliceAfterLand,
                   [self, zone, count] {
                       if (!self || !zone) return;
                       GameSound::SliceOnPlate();
                       self->landed_ += 1;
                       zone->ZoneFillProgress(static_cast<float>(self->landed_) /
                                              static_cast<float>(count));
                   });
        co_await engine::WaitForSeconds(dropInterval);
        co_await engine::NextFrame();
    }
    co_await engine::WaitUntil([this, count] { return landed_ >= count; });
    if (zone) zone->Filled();
}
