// PeelUnit: one flat piece of a free-drag peel chain. It spans the surface from where it began
// to the latest ray hit, faces away from the surface, and may carry the piece behind it on an
// "axis" object at its far end, so that the chain hangs together and drops as one.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

class PeelUnit {
public:
    static constexpr float MAX_PEEL_LENGTH = 0.01f; // a piece that travelled further is closed
    static constexpr float DEGREE_PER_LENGHT = 1000.0f;

    engine::Vector3 startPoint{0.0f};
    engine::Vector3 startNormal{0.0f, 1.0f, 0.0f};
    // The latest hit; only its point and normal are kept (the rest is borrowed per frame).
    engine::RaycastHit lastRCH;
    engine::Ref<engine::Transform> axis;
    engine::Ref<engine::Transform> mainTransform; // "PeelMain"
    engine::Ref<engine::Transform> peelVisTrans;  // the visible piece, from the template
    engine::Vector3 followerOffset{0.0f};

    // Creates "PeelMain" and the piece from `piecePrefab` under it, coloured `peelColor`.
    PeelUnit(const engine::RaycastHit& rch, const engine::GameObject* piecePrefab, engine::Color peelColor,
             const PeelUnit* lastPeel);

    void Update(const engine::RaycastHit& rch, bool finalUpdate, const PeelUnit* seedPeel);
    // Hangs `followerPeel` on a new "axis" object at this piece's far end.
    void SetFollower(PeelUnit& followerPeel);

    float Travel() const;
    engine::Vector3 PosPoint() const;
    engine::Vector3 LookAtPoint() const;
};
